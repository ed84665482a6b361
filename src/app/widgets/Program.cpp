#include "app/widgets/Program.h"

#include "app/CommandLine.h"
#include "app/RunningCopy.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "app/widgets/MainWindow.h"
#include "base/Messages.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "base/platform.h"
#include "data/DataModule.h"
#include "reports/CompositeReport.h"
#include "reports/PrintConventions.h"
#include "reports/widgets/PrintAll.h"
#include "students/StudentPair.h"
#include "widgets/Printers.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace Program {

namespace {

// The start-up's findings through Messages: boxes in the window, standard error on the
// command line.
const Startup::Tell TELL_THROUGH_MESSAGES {&Messages::information, &Messages::error};

} // namespace

int run(const Hooks &hooks)
{
    const Startup::Environment environment = Startup::systemEnvironment(Printers::defaultIndex());
    SingleInstance instance(Startup::singleCopyScope(environment));
    if (!instance.tryAcquire()) {
        // The running copy's window comes to the front; where it cannot, the teacher is told.
        if (!RunningCopy::askToShow(instance.lockFilePath()))
            Messages::information(u"Das Programm läuft bereits!"_s);
        return 0;
    }

    Settings settings;
    Session session;
    DataModule dm;
    MainWindow *mainWindow = nullptr;

    // Set up before the data module attaches the database, so that a signal during the
    // start waits in the pipe until the first event loop (a message box or the main loop).
    bool ending = false;
    QObject signalContext;
    platform::listenForTermination(&signalContext, [&](int signal) {
        if (ending)
            return;
        ending = true;
        // Nobody is there to answer any more: questions get their default answer ("Ja" for
        // "Daten speichern?", "Nein" wherever "Ja" would destroy data), texts go to standard error.
        Messages::setHandler([](Messages::Kind kind, const QString &text, Messages::Answer answer) {
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
            return kind == Messages::Kind::Question && answer == Messages::Answer::Yes;
        });
        std::fprintf(stderr, "Kalvio: Signal %d, das Programm wird beendet.\n", signal);
        if (mainWindow)
            mainWindow->saveAllPages();
        // Ends every event loop, those of modal windows too; the steps below stop at `ending`.
        // The database is detached only after the window and its queries are gone (the
        // data module goes last): the embedded engine never finishes detaching an
        // attachment whose statements and read transaction are still open, and spins.
        QCoreApplication::exit(0);
    });

    // German texts on Qt's own buttons and dialogs ("Ja", "Nein", "Abbrechen").
    QTranslator qtTranslator;
    if (qtTranslator.load(u"qtbase_de"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    if (!Startup::run(settings, session, dm, environment, TELL_THROUGH_MESSAGES))
        return ending ? 0 : 1;
    if (ending)
        return 0;

    MainWindow FMain(settings, session, dm.database(), MainWindow::systemEnvironment());
    mainWindow = &FMain;
    RunningCopy::listen(
        instance.lockFilePath(),
        [&FMain, &hooks] {
            FMain.bringToFront();
            if (hooks.broughtToFront)
                hooks.broughtToFront();
        },
        &FMain);
    if (!FMain.initialise())
        return ending ? 0 : 1;
    if (ending)
        return 0;
    FMain.showMaximized();
    if (!FMain.startSession() || ending)
        return 0;
    if (hooks.started)
        hooks.started(FMain);
    return QApplication::exec();
}

namespace {

void toStandardError(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace

namespace {

// A target that must not be replaced by the forms: anything that exists and is not a regular
// file (a folder, a pipe, a device), and the database and settings file of the data in use.
// Empty when the file may be written.
QString refusedTarget(const QString &file, const Settings &settings, const QString &pfad)
{
    const QFileInfo target(file);
    const QString shown = QDir::toNativeSeparators(target.absoluteFilePath());
    if (!target.exists())
        return {};
    if (!target.isFile())
        return u"%1 ist keine gewöhnliche Datei und wird nicht überschrieben."_s.arg(shown);
    const struct
    {
        QString path;
        QString what;
    } own[] = {
        {DataModule::databasePath(settings, pfad), u"die Datenbank"_s},
        {pfad + QString::fromUtf16(SETTINGS_FILE_NAME), u"die Einstellungsdatei"_s},
    };
    for (const auto &[path, what] : own) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (!canonical.isEmpty() && canonical == target.canonicalFilePath())
            return u"%1 ist %2 des Programms und wird nicht überschrieben."_s.arg(shown, what);
    }
    return {};
}

} // namespace

int printAll(const QStringList &arguments)
{
    // Errors are counted, so that a student whose forms failed makes the run fail.
    int errors = 0;
    Messages::setHandler([&errors](Messages::Kind kind, const QString &text, Messages::Answer answer) {
        toStandardError(text);
        if (kind == Messages::Kind::Error)
            ++errors;
        return kind == Messages::Kind::Question && answer == Messages::Answer::Yes;
    });
    const Outcome<CommandLine::PrintAllRequest> parsed = CommandLine::parsePrintAll(arguments);
    if (!parsed) {
        toStandardError(parsed.text());
        return 2;
    }
    const CommandLine::PrintAllRequest &request = parsed.value();
    const Startup::Environment environment = Startup::systemEnvironment(Printers::defaultIndex());
    SingleInstance instance(Startup::singleCopyScope(environment));
    if (!instance.tryAcquire()) {
        toStandardError(u"Das Programm läuft bereits: die Datenbank ist in Gebrauch. Bitte zuerst das Programm "
                        "beenden."_s);
        return 1;
    }
    // A signal (Ctrl+C, a shutdown) is noted and stops the run between two students; taken
    // before the database is attached, whose engine would otherwise end the connection.
    platform::catchTermination();

    Settings settings;
    Session session;
    DataModule dm;
    if (!Startup::run(settings, session, dm, environment, TELL_THROUGH_MESSAGES))
        return 1;
    if (const QString refused = refusedTarget(request.file, settings, session.PFAD); !refused.isEmpty()) {
        toStandardError(refused);
        return 2;
    }

    QList<CurrentPair> students;
    if (request.student) {
        const Outcome<CurrentPair> pair = StudentPair::read(dm.database(), *request.student, request.year);
        if (!pair) {
            toStandardError(pair.text());
            return 1;
        }
        students.append(pair.value());
    } else {
        const Outcome<QList<CurrentPair>> active = StudentPair::active(dm.database(), request.year);
        if (!active) {
            toStandardError(active.text());
            return 1;
        }
        students = active.value();
    }

    // Nobody is there to answer: the console is told what the forms will show, and the run
    // goes on. A header that cannot be read fails the forms themselves, which say so.
    if (const Outcome<report::HeaderPlaceholders> placeholders =
            report::printPlaceholders(dm.database(), settings, session.PFAD, students);
        placeholders && placeholders->any())
        toStandardError(report::placeholderWarning(placeholders.value()));

    CompositeReport composite;
    const report::TAusgabe kind = request.rtf ? report::TAusgabe::word : report::TAusgabe::pdf;
    const QString path = QFileInfo(request.file).absoluteFilePath();
    QStringList failed;
    int errorsBefore = errors;
    int signal = 0;
    const report::RunResult result = report::printAllForms(
        {dm.database(), settings, session}, composite, students, kind, path, [&](int done, int, const CurrentPair *) {
            if (errors != errorsBefore && done > 0) {
                const CurrentPair &last = students.at(done - 1);
                failed.append(last.SCHUELER_VORNAME + u' ' + last.SCHUELER_NAME);
            }
            errorsBefore = errors;
            signal = platform::takeTerminationSignal();
            return signal == 0;
        });
    if (signal != 0) {
        toStandardError(
            u"Kalvio: Signal %1, der Druck wurde abgebrochen. Es wurde keine Datei geschrieben."_s.arg(signal));
        return 1;
    }
    switch (result.end) {
    case report::RunResult::End::Done:
        if (!failed.isEmpty()) {
            toStandardError(u"Die Formulare von %1 konnten nicht vollständig geschrieben werden; die Datei %2 ist "
                            "unvollständig."_s.arg(failed.join(u", "_s), QDir::toNativeSeparators(path)));
            return 1;
        }
        std::fprintf(stdout, "%s\n",
                     (request.rtf ? u"RTF ist erstellt worden: "_s : u"PDF ist erstellt worden: "_s)
                         .append(QDir::toNativeSeparators(path))
                         .toLocal8Bit()
                         .constData());
        return 0;
    case report::RunResult::End::NothingToWrite:
        toStandardError(u"Es wurde keine Datei geschrieben: es gibt keine Formulare zu drucken."_s);
        return 1;
    case report::RunResult::End::Failed:
    case report::RunResult::End::Cancelled:
        toStandardError(result.error);
        return 1;
    }
    return 1;
}

} // namespace Program
