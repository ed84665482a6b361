#include "support/TestSupport.h"

#include "app/widgets/MessageBoxes.h"
#include "data/Schema.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <gtest/gtest.h>
#include <thread>

using namespace Qt::StringLiterals;

namespace testsupport {

TempFolder::TempFolder()
{
    if (!m_dir.isValid())
        ADD_FAILURE() << "no temporary folder";
}

QString TempFolder::path() const
{
    return QDir::toNativeSeparators(m_dir.path()) + QDir::separator();
}

QString TempFolder::file(const QString &name) const
{
    return path() + name;
}

bool TempFolder::writeFile(const QString &name, const QByteArray &content) const
{
    QFile f(file(name));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

QByteArray TempFolder::readFile(const QString &name) const
{
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

FileDialogCapture::FileDialogCapture()
{
    m_previous = FileDialogs::setHandler(
        [this](FileDialogs::Mode mode, const FileDialogs::Request &request, const QString &start) {
            m_dialogs.append({mode, request, start});
            return m_answer ? m_answer(m_dialogs.constLast()) : QString();
        });
}

FileDialogCapture::~FileDialogCapture()
{
    FileDialogs::setHandler(std::move(m_previous));
}

MessageCapture::MessageCapture(bool defaultAnswer)
    : m_defaultAnswer(defaultAnswer)
{
    m_previous = Messages::setHandler([this](Messages::Kind kind, const QString &text, Messages::Answer defaultAnswer) {
        return handle(kind, text, defaultAnswer);
    });
}

bool MessageCapture::handle(Messages::Kind kind, const QString &text, Messages::Answer defaultAnswer)
{
    m_messages.append({kind, text, defaultAnswer, Messages::captions()});
    Reply reply = Reply::Enter;
    if (kind == Messages::Kind::Question)
        reply = !m_answers.isEmpty() ? m_answers.takeFirst() : m_defaultAnswer ? Reply::Yes : Reply::No;
    const bool answer = kind == Messages::Kind::Question
        && (reply == Reply::Enter ? defaultAnswer == Messages::Answer::Yes : reply == Reply::Yes);
    if (!m_realBoxes || m_messages.size() > m_maxBoxes)
        return answer;

    QWidget *before = QApplication::activeWindow();
    QMessageBox *box = MessageBoxes::create(kind, text, defaultAnswer, before);
    // The box is answered as the user would, once the focus is in it; a platform that never
    // activates it gets its answer after a second all the same.
    QTimer answerer;
    int waited = 0;
    QObject::connect(&answerer, &QTimer::timeout, box, [&, box] {
        if (!box->isVisible() || (QApplication::activeWindow() != box && ++waited < 200))
            return;
        answerer.stop();
        if (reply == Reply::Enter)
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::mouseClick(box->button(reply == Reply::Yes ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
    });
    answerer.start(5);
    const bool result = MessageBoxes::exec(box, kind);
    // The window manager gives the window that was active before the box back its focus.
    if (before && before->isVisible()) {
        before->activateWindow();
        if (!QTest::qWaitForWindowActive(before))
            ADD_FAILURE() << "the window under the box did not become active again";
    }
    if (result != answer)
        ADD_FAILURE() << "the box answered " << result << " instead of " << answer << ": " << text.toStdString();
    return result;
}

qsizetype MessageCapture::count(Messages::Kind kind, const QString &text) const
{
    return std::count_if(m_messages.begin(), m_messages.end(),
                         [&](const Message &m) { return m.kind == kind && (text.isNull() || m.text == text); });
}

MessageCapture::~MessageCapture()
{
    Messages::setHandler(std::move(m_previous));
}

QStringList MessageCapture::texts() const
{
    QStringList result;
    for (const Message &m : m_messages)
        result.append(m.text);
    return result;
}

void createDatabase(const QString &path)
{
    static QTemporaryDir templateDir;
    static QString templatePath;
    if (templatePath.isEmpty()) {
        const QString candidate = templateDir.filePath(u"template.fdb"_s);
        if (const Outcome<> created = Schema::createDatabase(candidate); !created) {
            ADD_FAILURE() << "cannot create the template database: " << created.text().toStdString();
            return;
        }
        templatePath = candidate;
    }
    QFile::remove(path);
    if (!QFile::copy(templatePath, path))
        ADD_FAILURE() << "cannot copy the template database to " << path.toStdString();
    // The mode the program's own code gave the template (that of a first start), not a
    // stricter one of the test's.
    QFile(path).setPermissions(QFile(templatePath).permissions());
}

QSqlDatabase openDatabase(const QString &connection, const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QIBASE"_s, connection);
    db.setDatabaseName(path);
    db.setUserName(u"SYSDBA"_s);
    db.setConnectOptions(u"ISC_DPB_LC_CTYPE=UTF8"_s);
    db.open();
    return db;
}

ServerDatabase::ServerDatabase()
    : m_server(qEnvironmentVariable("KALVIO_TEST_FB_SERVER"))
    , m_password(qEnvironmentVariable("KALVIO_TEST_FB_PASSWORD"))
{
    if (!available())
        return;
    // The server process must reach the file, whoever it runs as.
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
        | QFileDevice::WriteOther | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    QFile::setPermissions(m_folder.path(),
                          everyone | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    createDatabase(path());
    QFile::setPermissions(path(), everyone);
}

QString ServerDatabase::folder() const
{
    QString folder = m_folder.path();
    folder.chop(1);
    return folder;
}

QSqlDatabase ServerDatabase::open(const QString &connection) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QIBASE"_s, connection);
    db.setHostName(m_server);
    db.setDatabaseName(path());
    db.setUserName(u"SYSDBA"_s);
    db.setPassword(m_password);
    db.setConnectOptions(u"ISC_DPB_LC_CTYPE=UTF8"_s);
    db.open();
    return db;
}

void runTwoCopies(const std::function<QSqlDatabase(const QString &name)> &open,
                  const std::function<void(int which, QSqlDatabase &db)> &work)
{
    const auto copy = [&](int which) {
        const QString name = u"kopie_%1"_s.arg(which);
        {
            QSqlDatabase db = open(name);
            work(which, db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    };
    std::thread first(copy, 0);
    std::thread second(copy, 1);
    first.join();
    second.join();
}

void expectGolden(const QString &fixture, const QString &current)
{
    const QString sourceDir = qEnvironmentVariable("KALVIO_TEST_SOURCE_DIR");
    ASSERT_FALSE(sourceDir.isEmpty()) << "KALVIO_TEST_SOURCE_DIR names the tests folder (ctest sets it)";
    const QString path = QDir(sourceDir).filePath(u"fixtures/"_s + fixture);
    if (qEnvironmentVariableIntValue("KALVIO_UPDATE_GOLDEN") == 1) {
        QSaveFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(current.toUtf8());
        ASSERT_TRUE(out.commit()) << out.errorString().toStdString();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QStringList expected = QString::fromUtf8(file.readAll()).split(u'\n');
    const QStringList actual = current.split(u'\n');
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        const QString want = i < expected.size() ? expected[i] : u"(end of file)"_s;
        const QString got = i < actual.size() ? actual[i] : u"(end of dump)"_s;
        if (want != got) {
            ADD_FAILURE() << "first difference in line " << i + 1 << " of " << path.toStdString()
                          << "\n  golden:  " << want.toStdString() << "\n  program: " << got.toStdString();
            return;
        }
    }
}

bool valueOf(const Outcome<bool> &outcome)
{
    if (!outcome) {
        ADD_FAILURE() << outcome.text().toStdString();
        return false;
    }
    return outcome.value();
}

::testing::AssertionResult succeeded(const OutcomeReport &outcome)
{
    if (outcome)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << outcome.text().toStdString();
}

QPushButton *findButton(const QWidget &parent, const QString &captionOrName, Shown shown)
{
    for (QPushButton *button : parent.findChildren<QPushButton *>())
        // The caption as read, without the mark of its keyboard letter.
        if ((QString(button->text()).remove(u'&') == captionOrName || button->objectName() == captionOrName)
            && (shown == Shown::Any || button->isVisibleTo(&parent)))
            return button;
    return nullptr;
}

TestDatabase::TestDatabase()
    : m_connection(u"test-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    createDatabase(path());
    const QSqlDatabase db = openDatabase(m_connection, path());
    if (!db.isOpen())
        ADD_FAILURE() << "cannot open the test database: " << db.lastError().text().toStdString();
}

TestDatabase::~TestDatabase()
{
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase TestDatabase::database() const
{
    return QSqlDatabase::database(m_connection, false);
}

QVariant TestDatabase::exec(const QString &sql, const QVariantList &values) const
{
    QSqlQuery q(database());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return {};
    }
    return q.isSelect() && q.next() ? q.value(0) : QVariant();
}

int TestDatabase::count(const QString &table, const QString &condition, const QVariantList &values) const
{
    return exec(u"select count(*) from "_s + table + (condition.isEmpty() ? QString() : u" where "_s + condition),
                values)
        .toInt();
}

int TestDatabase::addStudent(const QString &vorname, const QString &name, const QVariant &archiviert) const
{
    return exec(u"insert into SCHUELER (VORNAME, NAME, ARCHIVIERT) values (?, ?, ?) returning ID"_s,
                {vorname, name, archiviert})
        .toInt();
}

} // namespace testsupport
