// "kalvio --print-all" as started from a console: the real program as a process of its own,
// on a data folder with a real database and settings file, the file it writes read back with
// pdftotext, every refusal with its German text on standard error and its exit status.
#include "../reports/PdfText.h"

#include "app/SingleInstance.h"
#include "support/ProgramProcess.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const QString NOW = u"2021/22-1"_s;

using testsupport::ProgramRun;

// Runs sql with its values bound in order on q; a failure fails the test with the client's text.
void execute(QSqlQuery &q, const QString &sql, const QVariantList &values)
{
    q.prepare(sql);
    for (const QVariant &value : values)
        q.addBindValue(value);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

class PrintAllCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("KALVIO_PROGRAM"));
        for (const QString &sub : {u"appdata/Kalvio"_s, u"tmp"_s, u"out"_s})
            ASSERT_TRUE(QDir(root.path()).mkpath(sub));
        testsupport::createDatabase(dataFolder() + u"SCHULE.FDB"_s);
        QFile ini(dataFolder() + u"Einstellungen.ini"_s);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[System]\r\nConvert=1.4.2\r\nSchuljahr=2021/22-1\r\n");
        ini.close();

        alterDatabase([this](QSqlDatabase &db) {
            anna = addStudent(db, u"Anna"_s, u"Adler"_s, u"L SQ"_s, 0, u"zieldifferent"_s, u"Mittelstufe"_s);
            addStudent(db, u"Carla"_s, u"Clausen"_s, u"L"_s, 1, u"zielgleich"_s, u"Mittelstufe"_s);
            dora = addStudent(db, u"Dora"_s, u"Decker"_s, u"L"_s, 0, u"zielgleich"_s, QString());
            bert = addStudent(db, u"Bert"_s, u"Berg"_s, u"ES"_s, 0, u"zielgleich"_s, u"Mittelstufe"_s);
            // Not 0, NULL included, is not active.
            addStudent(db, u"Emil"_s, u"Ernst"_s, u"L"_s, QVariant(), u"zielgleich"_s, u"Mittelstufe"_s);
        });
    }

    QString dataFolder() const { return root.file(u"appdata/Kalvio/"_s); }
    QString out(const QString &name) const { return root.file(u"out/"_s + name); }

    int addStudent(QSqlDatabase &db, const QString &vorname, const QString &name, const QString &schwerpunkt,
                   const QVariant &archiviert, const QString &bildungsgang, const QString &stufe)
    {
        QSqlQuery q(db);
        const auto exec = [&q](const QString &sql, const QVariantList &values) { execute(q, sql, values); };
        exec(u"insert into SCHUELER (VORNAME, NAME, FOERDERSCHWERPUNKT, ARCHIVIERT) values (?, ?, ?, ?) "
             "returning ID"_s,
             {vorname, name, schwerpunkt, archiviert});
        const int id = q.next() ? q.value(0).toInt() : 0;
        exec(u"insert into STAMMDATEN (SCHUELER_ID, SCHULJAHR, VORNAME, NAME, STUFE, BILDUNGSGANG) "
             "values (?, ?, ?, ?, ?, ?)"_s,
             {id, NOW, vorname, name, stufe, bildungsgang});
        exec(u"insert into DEUTSCH10 (SCHUELER_ID, SCHULJAHR, BEMERKUNG) values (?, ?, 'Schreibt gern.')"_s, {id, NOW});
        return id;
    }

    // The program with the arguments, on this test's data folder, without a display.
    ProgramRun run(const QStringList &arguments) const
    {
        QProcess process;
        start(process, arguments);
        return testsupport::finishRun(process);
    }

    void start(QProcess &process, const QStringList &arguments) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        env.insert(u"PROGRAMDATA"_s, root.file(u"appdata"_s));
        env.insert(u"TMPDIR"_s, root.file(u"tmp"_s));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(root.file(u"out"_s));
        process.start(qEnvironmentVariable("KALVIO_PROGRAM"), arguments);
    }

    // Changes the test's database through a connection of its own, closed again before the
    // program starts: the embedded database is opened by one process at a time.
    void alterDatabase(const std::function<void(QSqlDatabase &db)> &change)
    {
        {
            QSqlDatabase db = testsupport::openDatabase(u"alter"_s, dataFolder() + u"SCHULE.FDB"_s);
            ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
            change(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(u"alter"_s);
    }

    testsupport::TempFolder root;
    int anna = 0;
    int bert = 0;
    int dora = 0;
};

// The form of each page, once per form: the master-data sheet by its fields, the support plan
// by its heading and student, a grid by the line that opens it ("Anna Adler Deutsch:
// Rechtschreibung 1-10").
QStringList pageOpenings(const QString &pdf)
{
    QStringList openings;
    for (const pdftext::Page &page : pdftext::read(pdf)) {
        const QString text = page.text();
        QString opening;
        if (text.contains(u"Migrationshintergrund"_s) || text.contains(u"SPJ Schuljahr"_s))
            opening = u"Stammblatt"_s;
        else if (text.contains(u"Primäre Förderziele"_s))
            opening = u"Förderplan "_s + text.section(u"Primäre Förderziele "_s, 1).section(u' ', 0, 1);
        else
            opening = text.section(u'(', 0, 0).trimmed();
        if (openings.isEmpty() || openings.last() != opening)
            openings.append(opening);
    }
    return openings;
}

TEST_F(PrintAllCommandTest, writesTheFormsOfEveryActiveStudentIntoOnePdf)
{
    const QString file = out(u"Schule.pdf"_s);
    const ProgramRun result = run({u"--print-all"_s, u"--year"_s, NOW, u"--pdf"_s, file});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(u"PDF ist erstellt worden"_s)) << result.out.toStdString();
    // The student without a level is named; archived Carla is not printed.
    EXPECT_TRUE(result.err.contains(u"Bitte \"Stufe\" unter Stammdaten beim Schüler Dora Decker auswählen, damit "
                                    "die richtigen Formulare gedruckt werden"_s))
        << result.err.toStdString();
    EXPECT_EQ(pageOpenings(file).join(u'\n').toStdString(),
              QStringList({u"Stammblatt"_s, u"Förderplan Anna Adler"_s, u"Anna Adler Deutsch: Rechtschreibung 1-10"_s,
                           u"Stammblatt"_s, u"Förderplan Bert Berg"_s, u"Bert Berg Deutsch: Rechtschreibung 1-10"_s})
                  .join(u'\n')
                  .toStdString());
    // Nothing but the file is left in its folder.
    EXPECT_EQ(QDir(root.file(u"out"_s)).entryList(QDir::Files), QStringList {u"Schule.pdf"_s});
}

TEST_F(PrintAllCommandTest, writesOneStudentsFormsAsRtf)
{
    const QString file = out(u"Bert.rtf"_s);
    const ProgramRun result =
        run({u"--print-all"_s, u"--student"_s, QString::number(bert), u"--year"_s, NOW, u"--rtf"_s, file});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(u"RTF ist erstellt worden"_s)) << result.out.toStdString();
    QFile rtf(file);
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const QByteArray text = rtf.readAll();
    EXPECT_TRUE(text.startsWith("{\\rtf1"));
    EXPECT_TRUE(text.contains("Bert Berg"));
    EXPECT_TRUE(text.contains("Schreibt gern."));
    EXPECT_FALSE(text.contains("Anna"));
}

// Nobody is there to ask: a header that still shows a new installation's placeholders is named
// on standard error, once, and the run goes on to write its file with the status of a good
// run. A school that entered its own texts and saved its own picture as logo.png is not told.
TEST_F(PrintAllCommandTest, theHeaderOfANewInstallationIsNamedOnStandardErrorAndTheFileStillWritten)
{
    const QString warning =
        u"Der Kopf der Formulare zeigt noch die Platzhalter einer neuen Installation, nicht Ihre Schule:\n"
        "- den Schultext „Förderschule der Stadt XXX“\n"
        "- das mitgelieferte Beispiel-Logo\n"
        "Schultexte und Logo Ihrer Schule tragen Sie im Menü „Verwaltung“ → „Einstellungen“ ein."_s;
    QImage own(300, 200, QImage::Format_RGB32);
    own.fill(Qt::darkBlue);
    const struct
    {
        const char *name;
        QByteArray school; // the section "Schule" of the settings file
        QString schultext1; // as the file prints it
        bool warned;
    } cases[] = {
        {"a new installation", {}, u"Förderschule der Stadt XXX"_s, true},
        {"the school's own",
         "[Schule]\r\nSchultext1=" + u"Förderschule der Stadt Köln"_s.toLatin1() + "\r\nLogo=logo.png\r\n",
         u"Förderschule der Stadt Köln"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile ini(dataFolder() + u"Einstellungen.ini"_s);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[System]\r\nConvert=1.4.2\r\nSchuljahr=2021/22-1\r\n" + c.school);
        ini.close();
        // The school's picture goes where the start looks for logo.png first: the data folder.
        if (!c.school.isEmpty()) {
            ASSERT_TRUE(own.save(dataFolder() + u"logo.png"_s, "PNG"));
        }

        const QString file = out(u"Bert.pdf"_s);
        QFile::remove(file);
        const ProgramRun result =
            run({u"--print-all"_s, u"--student"_s, QString::number(bert), u"--year"_s, NOW, u"--pdf"_s, file});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.err.count(warning), c.warned ? 1 : 0) << result.err.toStdString();
        EXPECT_EQ(result.err.contains(u"Platzhalter"_s), c.warned) << result.err.toStdString();
        EXPECT_TRUE(result.out.contains(u"PDF ist erstellt worden"_s)) << result.out.toStdString();
        QStringList text;
        for (const pdftext::Page &page : pdftext::read(file))
            text.append(page.text());
        EXPECT_TRUE(text.join(u' ').contains(c.schultext1)) << text.join(u' ').left(300).toStdString();
    }
}

TEST_F(PrintAllCommandTest, refusalsNameTheirCauseAndEndWithAnErrorStatus)
{
    ASSERT_TRUE(QFile(out(u"alt.pdf"_s)).open(QIODevice::WriteOnly));
    const struct
    {
        const char *name;
        QStringList arguments;
        int exitCode;
        QString message; // a part of standard error
    } cases[] = {
        {"unknown student",
         {u"--student"_s, u"999"_s, u"--year"_s, NOW, u"--pdf"_s, out(u"a.pdf"_s)},
         1,
         u"Es gibt keinen Schüler mit der Nummer 999."_s},
        {"student not a number",
         {u"--student"_s, u"Anna"_s, u"--year"_s, NOW, u"--pdf"_s, out(u"a.pdf"_s)},
         2,
         u"Die Schülernummer Anna ist keine gültige Nummer."_s},
        {"bad year",
         {u"--year"_s, u"2021/22-3"_s, u"--pdf"_s, out(u"a.pdf"_s)},
         2,
         u"Das Schulhalbjahr 2021/22-3 gibt es nicht"_s},
        {"no year", {u"--pdf"_s, out(u"a.pdf"_s)}, 2, u"Bitte das Schulhalbjahr mit --year angeben"_s},
        {"no file", {u"--year"_s, NOW}, 2, u"Bitte die Datei mit --pdf oder --rtf angeben."_s},
        {"two files",
         {u"--year"_s, NOW, u"--pdf"_s, out(u"a.pdf"_s), u"--rtf"_s, out(u"a.rtf"_s)},
         2,
         u"Bitte nur eine Datei angeben"_s},
        {"unknown option",
         {u"--year"_s, NOW, u"--pdf"_s, out(u"a.pdf"_s), u"--farbe"_s},
         2,
         u"Unbekannte Option: --farbe"_s},
        {"unwritable file",
         {u"--year"_s, NOW, u"--pdf"_s, root.file(u"fehlt/a.pdf"_s)},
         1,
         u"konnte nicht geschrieben werden"_s},
        {"only a student without level",
         {u"--student"_s, QString::number(dora), u"--year"_s, NOW, u"--pdf"_s, out(u"alt.pdf"_s)},
         1,
         u"Es wurde keine Datei geschrieben"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun result = run(QStringList {u"--print-all"_s} + c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
    }
    // No file was made, and the existing one is untouched.
    EXPECT_EQ(QDir(root.file(u"out"_s)).entryList(QDir::Files), QStringList {u"alt.pdf"_s});
    EXPECT_EQ(QFileInfo(out(u"alt.pdf"_s)).size(), 0);
}

TEST_F(PrintAllCommandTest, aRunningProgramKeepsTheDatabase)
{
    SingleInstance running({dataFolder(), QString()});
    ASSERT_TRUE(running.tryAcquire());
    const ProgramRun result = run({u"--print-all"_s, u"--year"_s, NOW, u"--pdf"_s, out(u"a.pdf"_s)});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(u"Das Programm läuft bereits"_s)) << result.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out(u"a.pdf"_s)));
}

// The forms never replace what is not a file of the user's: the program's own database and
// settings file (also through a link), a folder, a named pipe; and an option never becomes
// the name of the file.
TEST_F(PrintAllCommandTest, refusesTargetsThatAreNotTheUsersFiles)
{
    const QString database = dataFolder() + u"SCHULE.FDB"_s;
    const QString settings = dataFolder() + u"Einstellungen.ini"_s;
    ASSERT_TRUE(QFile::link(database, out(u"verweis.pdf"_s)));
    ASSERT_EQ(::mkfifo(QFile::encodeName(out(u"rohr.pdf"_s)).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(out(u"ordner.pdf"_s)));
    const struct
    {
        const char *name;
        QStringList arguments;
        QString message;
    } cases[] = {
        {"database", {u"--pdf"_s, database}, u"ist die Datenbank des Programms"_s},
        {"settings file", {u"--rtf"_s, settings}, u"ist die Einstellungsdatei des Programms"_s},
        {"link to the database", {u"--pdf"_s, out(u"verweis.pdf"_s)}, u"ist die Datenbank des Programms"_s},
        {"named pipe", {u"--pdf"_s, out(u"rohr.pdf"_s)}, u"ist keine gewöhnliche Datei"_s},
        {"folder", {u"--rtf"_s, out(u"ordner.pdf"_s)}, u"ist keine gewöhnliche Datei"_s},
        {"option as value", {u"--pdf"_s, u"--rtf"_s, u"x.rtf"_s}, u"Der Option --pdf fehlt ihr Wert"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun result = run(QStringList {u"--print-all"_s, u"--year"_s, NOW} + c.arguments);
        EXPECT_EQ(result.exitCode, 2) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_FALSE(result.out.contains(u"ist erstellt worden"_s)) << result.out.toStdString();
        // The settings file is still the one the start writes, not a form.
        QFile ini(settings);
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        const QByteArray iniText = ini.readAll();
        EXPECT_TRUE(iniText.contains("[System]")) << iniText.left(80).toStdString();
        EXPECT_FALSE(iniText.startsWith("{\\rtf"));
    }
    // The engine writes to the database on every start, so its bytes change: it must still be
    // a database, not a form (the next run below opens it).
    {
        QFile file(database);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.read(8).startsWith("%PDF"));
    }
    EXPECT_TRUE(QFileInfo(out(u"verweis.pdf"_s)).isSymLink());
    struct stat pipe = {};
    ASSERT_EQ(::stat(QFile::encodeName(out(u"rohr.pdf"_s)).constData(), &pipe), 0);
    EXPECT_TRUE(S_ISFIFO(pipe.st_mode));
    EXPECT_TRUE(QFileInfo(out(u"ordner.pdf"_s)).isDir());
    EXPECT_FALSE(QFileInfo::exists(out(u"--rtf"_s)));
    EXPECT_FALSE(QFileInfo::exists(out(u"x.rtf"_s)));
    // The next run opens the database and its settings as before.
    const ProgramRun next = run({u"--print-all"_s, u"--year"_s, NOW, u"--pdf"_s, out(u"danach.pdf"_s)});
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
}

// A student whose forms failed makes the run fail, in German, and it never says that the
// file was made as asked.
TEST_F(PrintAllCommandTest, aFailedFormFailsTheRun)
{
    alterDatabase([](QSqlDatabase &db) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(u"drop table FOERDERZIEL"_s)) << q.lastError().text().toStdString();
    });
    const QString file = out(u"Schule.pdf"_s);
    const ProgramRun result = run({u"--print-all"_s, u"--year"_s, NOW, u"--pdf"_s, file});
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_FALSE(result.out.contains(u"ist erstellt worden"_s)) << result.out.toStdString();
    EXPECT_TRUE(result.err.contains(u"Die Formulare von Anna Adler, Bert Berg konnten nicht vollständig geschrieben "
                                    "werden"_s))
        << result.err.toStdString();
}

// Two teachers' machines on the school's server print the forms of all students at the same
// time, round after round: two copies of the program, each with its own home and data folder,
// on one database of the Firebird server on loopback. Every run says "PDF ist erstellt
// worden" and each support plan in it holds its own student's goals and no other's.
TEST(PrintAllOnServer, twoCopiesPrintingAtOnceNeverMixTheirGoals)
{
    testsupport::ServerDatabase server;
    KALVIO_REQUIRE_SERVER(server);
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("KALVIO_PROGRAM"));
    constexpr int STUDENTS = 6;
    {
        QSqlDatabase db = server.open(u"einrichten"_s);
        ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
        for (int n = 0; n < STUDENTS; ++n) {
            const QString name = u"Kind%1"_s.arg(n);
            QSqlQuery q(db);
            const auto exec = [&q](const QString &sql, const QVariantList &values) { execute(q, sql, values); };
            exec(u"insert into SCHUELER (VORNAME, NAME, FOERDERSCHWERPUNKT, ARCHIVIERT) values (?, 'Server', 'L', 0) "
                 "returning ID"_s,
                 {name});
            const int id = q.next() ? q.value(0).toInt() : 0;
            exec(u"insert into STAMMDATEN (SCHUELER_ID, SCHULJAHR, VORNAME, NAME, STUFE) "
                 "values (?, ?, ?, 'Server', 'Mittelstufe')"_s,
                 {id, NOW, name});
            for (const QString &table : {u"ZUVERLAESSIGKEIT"_s, u"MITARBEIT"_s})
                exec(u"insert into %1 (SCHUELER_ID, SCHULJAHR, FOERDERBEREICH, FOERDERZIEL) values (?, ?, ?, ?)"_s.arg(
                         table),
                     {id, NOW, u"Bereich"_s, u"Ziel von "_s + name});
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(u"einrichten"_s);

    testsupport::TempFolder homes[2];
    for (const testsupport::TempFolder &home : homes) {
        for (const QString &sub : {u"appdata/Kalvio"_s, u"tmp"_s, u"out"_s})
            ASSERT_TRUE(QDir(home.path()).mkpath(sub));
        QFile ini(home.file(u"appdata/Kalvio/Einstellungen.ini"_s));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[System]\r\nConvert=1.4.2\r\nSchuljahr=2021/22-1\r\nBackup=1\r\nDatenbankserver="
                  + server.server().toUtf8() + "\r\nPfad_DB=" + server.folder().toUtf8()
                  + "\r\nUsername_DB=sysdba\r\nPW_DB=" + server.password().toUtf8() + "\r\n");
    }

    const QRegularExpression goal(u"Ziel von (Kind\\d)"_s);
    constexpr int ROUNDS = 4;
    for (int round = 0; round < ROUNDS; ++round) {
        QProcess copies[2];
        for (int which = 0; which < 2; ++which) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
                env.remove(QString::fromLatin1(name));
            env.insert(u"PROGRAMDATA"_s, homes[which].file(u"appdata"_s));
            env.insert(u"TMPDIR"_s, homes[which].file(u"tmp"_s));
            copies[which].setProcessEnvironment(env);
            copies[which].start(
                qEnvironmentVariable("KALVIO_PROGRAM"),
                {u"--print-all"_s, u"--year"_s, NOW, u"--pdf"_s, homes[which].file(u"out/Formulare.pdf"_s)});
        }
        for (int which = 0; which < 2; ++which) {
            SCOPED_TRACE(u"Runde %1, Kopie %2"_s.arg(round).arg(which).toStdString());
            QProcess &copy = copies[which];
            ASSERT_TRUE(copy.waitForFinished(120000));
            const QString out = QString::fromUtf8(copy.readAllStandardOutput());
            ASSERT_EQ(copy.exitCode(), 0) << QString::fromUtf8(copy.readAllStandardError()).toStdString();
            EXPECT_TRUE(out.contains(u"PDF ist erstellt worden"_s)) << out.toStdString();
            int plans = 0;
            for (const pdftext::Page &page : pdftext::read(homes[which].file(u"out/Formulare.pdf"_s))) {
                const QString text = page.text();
                if (!text.contains(u"Primäre Förderziele"_s))
                    continue;
                ++plans;
                const QString student = text.section(u"Primäre Förderziele "_s, 1).section(u' ', 0, 0);
                QStringList goals;
                for (const QRegularExpressionMatch &m : goal.globalMatch(text))
                    goals.append(m.captured(1));
                EXPECT_EQ(goals, QStringList({student, student})) << text.toStdString();
            }
            EXPECT_EQ(plans, STUDENTS);
        }
    }
}

// Ctrl+C or a shutdown during a long run stops it: the file that was there before stays as
// it was, no temporary file is left, and the run ends with an error status.
TEST_F(PrintAllCommandTest, aSignalStopsTheRunAndKeepsThePreviousFile)
{
    alterDatabase([this](QSqlDatabase &db) {
        for (int n = 0; n < 100; ++n)
            addStudent(db, u"Kind"_s, u"Nummer%1"_s.arg(n), u"L SQ"_s, 0, u"zieldifferent"_s, u"Mittelstufe"_s);
    });
    const QString file = out(u"Schule.pdf"_s);
    {
        QFile previous(file);
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("das gute Dokument von gestern");
    }
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        QProcess process;
        start(process, {u"--print-all"_s, u"--year"_s, NOW, u"--pdf"_s, file});
        // The run has begun once the program holds the file it writes open (beside the target,
        // without a name until it is complete); 100 students take far longer than the way of
        // the signal. A fixed wait instead would race with a fast machine.
        ASSERT_TRUE(process.waitForStarted(10000));
        const std::string handles = "/proc/" + std::to_string(process.processId()) + "/fd";
        const std::string outFolder = QFile::encodeName(root.file(u"out/"_s)).toStdString();
        const auto writing = [&] {
            std::error_code failed;
            for (const auto &handle : std::filesystem::directory_iterator(handles, failed))
                if (std::filesystem::read_symlink(handle.path(), failed).string().starts_with(outFolder))
                    return true;
            return false;
        };
        bool ended = false;
        while (!writing() && !(ended = process.waitForFinished(5)))
            ;
        ASSERT_FALSE(ended) << "the run ended before the signal";
        ::kill(pid_t(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(30000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_NE(process.exitCode(), 0) << err.toStdString();
        EXPECT_TRUE(err.contains(u"der Druck wurde abgebrochen"_s)) << err.toStdString();
        EXPECT_FALSE(err.contains(u"shutdown"_s)) << err.toStdString();
        EXPECT_FALSE(QString::fromUtf8(process.readAllStandardOutput()).contains(u"ist erstellt worden"_s));
        EXPECT_EQ(QDir(root.file(u"out"_s)).entryList(QDir::Files), QStringList {u"Schule.pdf"_s});
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("das gute Dokument von gestern"));
    }
}

} // namespace
