#pragma once

#include "base/FileDialogs.h"
#include "base/Messages.h"
#include "base/Outcome.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPushButton>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>

namespace testsupport {

// A temporary folder removed with its contents when the object goes.
class TempFolder
{
public:
    TempFolder();
    // The folder with a closing separator, as the program keeps its folders.
    QString path() const;
    // path() + name
    QString file(const QString &name) const;
    bool writeFile(const QString &name, const QByteArray &content) const;
    QByteArray readFile(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

// Records every file dialog the program opens while it lives and answers it through a
// function of the test (without one: cancelled). Restores the previous handler when it goes.
class FileDialogCapture
{
public:
    struct Dialog
    {
        FileDialogs::Mode mode;
        FileDialogs::Request request;
        QString start; // where the dialog started
    };
    using Answer = std::function<QString(const Dialog &dialog)>;

    FileDialogCapture();
    ~FileDialogCapture();
    FileDialogCapture(const FileDialogCapture &) = delete;
    FileDialogCapture &operator=(const FileDialogCapture &) = delete;

    void answerWith(Answer answer) { m_answer = std::move(answer); }
    // Every following dialog is answered with path (empty: cancelled).
    void answer(const QString &path)
    {
        m_answer = [path](const Dialog &) { return path; };
    }
    const QList<Dialog> &dialogs() const { return m_dialogs; }
    void clear() { m_dialogs.clear(); }

private:
    QList<Dialog> m_dialogs;
    Answer m_answer;
    FileDialogs::Handler m_previous;
};

// Records every message box the program shows while it lives, and answers questions
// from a queue (then with the default answer). Restores the previous handler when it goes.
// With showRealBoxes(), every message is also shown as the program's real modal box: it
// takes the focus as it does for the user, and is answered once it is the active window.
class MessageCapture
{
public:
    struct Message
    {
        Messages::Kind kind;
        QString text;
        Messages::Answer defaultAnswer; // the question's default button
        Messages::Captions captions; // its buttons' own captions (empty: "Ja" and "Nein")
    };
    enum class Reply { No, Yes, Enter }; // Enter takes the question's default

    explicit MessageCapture(bool defaultAnswer = false);
    ~MessageCapture();

    void answerNext(bool answer) { m_answers.append(answer ? Reply::Yes : Reply::No); }
    // The next question is answered with the Enter key: with its default button.
    void answerNextWithEnter() { m_answers.append(Reply::Enter); }
    // Shows real boxes from now on. A runaway that shows more than maxBoxes messages gets
    // no further boxes (they are still recorded), so a test counts it instead of hanging.
    void showRealBoxes(int maxBoxes = 25)
    {
        m_realBoxes = true;
        m_maxBoxes = maxBoxes;
    }
    const QList<Message> &messages() const { return m_messages; }
    QStringList texts() const;
    // How many messages of the kind (with the text, when given) were shown.
    qsizetype count(Messages::Kind kind, const QString &text = QString()) const;
    void clear() { m_messages.clear(); }

private:
    bool handle(Messages::Kind kind, const QString &text, Messages::Answer defaultAnswer);

    QList<Message> m_messages;
    QList<Reply> m_answers;
    bool m_defaultAnswer;
    bool m_realBoxes = false;
    int m_maxBoxes = 0;
    Messages::Handler m_previous;
};

// Creates a new database with the program's own schema at path (SCHULE.FDB layout).
// The schema is built once per test process and copied, so each call is fast.
// Fails the calling test when the database cannot be made.
void createDatabase(const QString &path);

// Opens the database file at path as the program does (user SYSDBA, texts in UTF-8) under
// the connection name; the caller closes and removes the connection. When it cannot be
// opened the database comes back closed, with the client's text in lastError().
QSqlDatabase openDatabase(const QString &connection, const QString &path);

// A fresh database with the program's schema on the Firebird server on loopback that the
// test command starts (KALVIO_TEST_FB_SERVER, KALVIO_TEST_FB_PASSWORD), as a school keeps
// its shared database. Without a server, available() is false and skipReason() says why;
// the test skips, except where KALVIO_TEST_FB_REQUIRED asks the server to be there.
class ServerDatabase
{
public:
    ServerDatabase();
    bool available() const { return !m_server.isEmpty(); }
    QString server() const { return m_server; }
    QString password() const { return m_password; }
    // The database file as the server sees it (the folder without its closing separator).
    QString folder() const;
    QString path() const { return m_folder.file(QStringLiteral("SCHULE.FDB")); }
    // Opens a connection of its own through the server, as a second copy of the program
    // would; the caller closes and removes it.
    QSqlDatabase open(const QString &connection) const;

private:
    TempFolder m_folder;
    QString m_server;
    QString m_password;
};

// Two copies of the program at work at the same time: work(0, db) and work(1, db) run in
// threads of their own, each on a connection that open(name) makes in its thread; returns
// when both have ended and their connections are closed and removed.
void runTwoCopies(const std::function<QSqlDatabase(const QString &name)> &open,
                  const std::function<void(int which, QSqlDatabase &db)> &work);

// Skips the calling test without a server on loopback, or fails it where the test command
// requires one.
#define KALVIO_REQUIRE_SERVER(serverDatabase)                                                                          \
    do {                                                                                                               \
        if (!(serverDatabase).available()) {                                                                           \
            if (qEnvironmentVariableIsSet("KALVIO_TEST_FB_REQUIRED"))                                                  \
                FAIL() << "KALVIO_TEST_FB_SERVER is not set";                                                          \
            GTEST_SKIP() << "no Firebird server on loopback";                                                          \
        }                                                                                                              \
    } while (false)

// Compares current, a text dump of a table of the program, with the reviewed golden file
// tests/fixtures/<fixture> and fails at the first line that differs. After a deliberate
// change KALVIO_UPDATE_GOLDEN=1 writes the dump anew; review its difference before
// committing it.
void expectGolden(const QString &fixture, const QString &current);

// The value of an outcome that must succeed (a load's "found", a find-or-create's "created");
// a failure fails the calling test with the outcome's text and gives false.
bool valueOf(const Outcome<bool> &outcome);
// Whether the outcome succeeded; a failure adds its text to the calling test's failure.
::testing::AssertionResult succeeded(const OutcomeReport &outcome);

// Whether a button must be shown to be found.
enum class Shown { Any, Only };

// The first push button below parent whose caption or object name is captionOrName (with
// Shown::Only one that is visible to parent); nullptr when there is none.
QPushButton *findButton(const QWidget &parent, const QString &captionOrName, Shown shown = Shown::Any);

// A fresh database in its own temporary folder, opened through the program's driver with
// a connection of its own. Tests that need rows insert them through database().
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    QSqlDatabase database() const;
    QString path() const { return m_folder.file(QStringLiteral("SCHULE.FDB")); }
    const TempFolder &folder() const { return m_folder; }

    // Runs one statement with bound values; fails the test on error. Returns the first
    // column of the first row, if any (use "returning ID" to learn a new key).
    QVariant exec(const QString &sql, const QVariantList &values = {}) const;
    int count(const QString &table, const QString &condition = QString(), const QVariantList &values = {}) const;
    // Inserts a student and returns its ID.
    int addStudent(const QString &vorname, const QString &name, const QVariant &archiviert = 0) const;

private:
    TempFolder m_folder;
    QString m_connection;
};

} // namespace testsupport
