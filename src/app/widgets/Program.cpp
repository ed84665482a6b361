#include "app/widgets/Program.h"

#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "app/widgets/MainWindow.h"
#include "base/Messages.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "base/platform.h"
#include "data/DataModule.h"
#include "reports/CompositeReport.h"
#include "reports/widgets/PrintAll.h"
#include "widgets/Printers.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace Program {

int run(const Hooks &hooks)
{
    SingleInstance instance;
    if (!instance.tryAcquire()) {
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
            mainWindow->leaveAllPages();
        dm.database().close();
        // Ends every event loop, those of modal windows too; the steps below stop at `ending`.
        QCoreApplication::exit(0);
    });

    // German texts on Qt's own buttons and dialogs ("Ja", "Nein", "Abbrechen").
    QTranslator qtTranslator;
    if (qtTranslator.load(u"qtbase_de"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    if (!Startup::run(settings, session, dm, Startup::systemEnvironment(Printers::defaultIndex())))
        return 1;
    if (ending)
        return 0;

    MainWindow FMain(settings, session, dm.database(), MainWindow::systemEnvironment());
    mainWindow = &FMain;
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

int printAll(const QStringList &arguments)
{
    Messages::setHandler([](Messages::Kind kind, const QString &text, Messages::Answer answer) {
        toStandardError(text);
        return kind == Messages::Kind::Question && answer == Messages::Answer::Yes;
    });
    CommandLine::PrintAllRequest request;
    QString error;
    if (!CommandLine::parsePrintAll(arguments, &request, &error)) {
        toStandardError(error);
        return 2;
    }
    SingleInstance instance;
    if (!instance.tryAcquire()) {
        toStandardError(u"Das Programm läuft bereits: die Datenbank ist in Gebrauch. Bitte zuerst das Programm "
                        "beenden."_s);
        return 1;
    }

    Settings settings;
    Session session;
    DataModule dm;
    if (!Startup::run(settings, session, dm, Startup::systemEnvironment(Printers::defaultIndex())))
        return 1;

    QList<CurrentPair> students;
    if (request.student) {
        CurrentPair pair;
        if (!report::studentPair(dm.database(), *request.student, request.year, &pair, &error)) {
            toStandardError(error);
            return 1;
        }
        students.append(pair);
    } else if (!report::activeStudents(dm.database(), request.year, &students, &error)) {
        toStandardError(error);
        return 1;
    }

    CompositeReport composite;
    report::PrintContext context {dm.database(), settings, session, composite, {}};
    const report::TAusgabe kind = request.rtf ? report::TAusgabe::word : report::TAusgabe::pdf;
    const QString path = QFileInfo(request.file).absoluteFilePath();
    const report::RunResult result = report::printAllForms(context, students, kind, path);
    switch (result.end) {
    case report::RunResult::End::Done:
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
