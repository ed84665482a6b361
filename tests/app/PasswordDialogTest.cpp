// Tests of the login dialog, offscreen: what it lets through and how it can be left.
#include "app/widgets/PasswordDialog.h"

#include "base/Session.h"
#include "base/Settings.h"
#include "base/Utils.h"
#include "support/TestSupport.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString OwnPassword = u"Blumenwiese"_s;
// The master password that earlier versions had built in and that stays the default.
const QString FormerMasterPassword = u"K20583"_s;

class PasswordDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_settings.PW = passwordDigest(OwnPassword);
        m_session.VERSIONSNUMMER = u"Version 1.4.2"_s;
        m_dialog = std::make_unique<PasswordDialog>(m_settings, m_session);
    }

    QLineEdit *edit() const { return m_dialog->findChild<QLineEdit *>(u"Password"_s); }

    QPushButton *button(const QString &text) const { return testsupport::findButton(*m_dialog, text); }
    QLabel *wrongPassword() const { return m_dialog->findChild<QLabel *>(u"FalschesPasswort"_s); }
    QLabel *firstPasswordHint() const { return m_dialog->findChild<QLabel *>(u"ErstesPasswort"_s); }

    void showAndType(const QString &text)
    {
        m_dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
        QTest::keyClicks(edit(), text);
    }

    // Leaving the dialog by button, key or close box, each as a user would.
    const std::function<void()> clickOk = [this] { QTest::mouseClick(button(u"OK"_s), Qt::LeftButton); };
    const std::function<void()> pressEnter = [this] { QTest::keyClick(edit(), Qt::Key_Return); };

    Settings m_settings;
    Session m_session;
    testsupport::MessageCapture m_messages;
    std::unique_ptr<PasswordDialog> m_dialog;
};

TEST_F(PasswordDialogTest, LooksAsDocumented)
{
    EXPECT_EQ(m_dialog->objectName(), u"PasswordDlg"_s);
    EXPECT_EQ(m_dialog->windowTitle(), u"Passwort-Dialog(Version 1.4.2)"_s);
    // Fixed in size, never smaller than it has always been.
    EXPECT_EQ(m_dialog->minimumSize(), m_dialog->maximumSize());
    EXPECT_GE(m_dialog->width(), 233);
    EXPECT_GE(m_dialog->height(), 93);

    // With a password of the user's own, the dialog asks for it and says nothing else.
    showAndType(QString());
    QStringList labels;
    for (const QLabel *label : m_dialog->findChildren<QLabel *>())
        if (label->isVisible())
            labels.append(label->text());
    EXPECT_EQ(labels, QStringList {u"Passwort eingeben:"_s});
    m_dialog->hide();

    ASSERT_NE(edit(), nullptr);
    EXPECT_EQ(m_dialog->findChildren<QLineEdit *>().size(), 1);
    EXPECT_EQ(edit()->accessibleName(), u"Passwort eingeben"_s);
    ASSERT_NE(button(u"OK"_s), nullptr);
    ASSERT_NE(button(u"Abbrechen"_s), nullptr);
    EXPECT_TRUE(button(u"OK"_s)->isDefault());

    showAndType(u"geheim"_s);
    EXPECT_EQ(edit()->displayText(), u"******"_s);
    EXPECT_EQ(edit()->text(), u"geheim"_s);
    // The whole dialog stays inside the screen's middle, not at the origin.
    const QRect screen = m_dialog->screen()->availableGeometry();
    EXPECT_LE(std::abs(m_dialog->frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(m_dialog->frameGeometry().center().y() - screen.center().y()), 1);

    // The caption is made once; a later change of the version text does not reach it.
    m_dialog->hide();
    m_session.VERSIONSNUMMER = u"Version 9.9.9"_s;
    m_dialog->show();
    EXPECT_EQ(m_dialog->windowTitle(), u"Passwort-Dialog(Version 1.4.2)"_s);
}

TEST_F(PasswordDialogTest, WrongPasswordKeepsTheDialogOpenWithTheTextSelected)
{
    for (const auto &confirm : {clickOk, pressEnter}) {
        showAndType(u"blumenwiese"_s);
        confirm();
        EXPECT_TRUE(m_dialog->isVisible());
        EXPECT_FALSE(m_dialog->status());
        EXPECT_EQ(edit()->selectedText(), u"blumenwiese"_s);
        EXPECT_EQ(m_dialog->focusWidget(), edit());
        // Said in the dialog, not in a box that would have to be closed first.
        EXPECT_TRUE(m_messages.texts().isEmpty()) << m_messages.texts().join(u'\n').toStdString();
        EXPECT_TRUE(wrongPassword()->isVisible());
        EXPECT_EQ(wrongPassword()->text(), u"Das Passwort ist falsch."_s);
        EXPECT_EQ(edit()->accessibleDescription(), u"Das Passwort ist falsch."_s);

        // Typing again replaces the selection, so the right password now goes through.
        QTest::keyClicks(edit(), OwnPassword);
        EXPECT_EQ(edit()->text(), OwnPassword);
        confirm();
        EXPECT_FALSE(m_dialog->isVisible());
        EXPECT_TRUE(m_dialog->status());
    }
}

TEST_F(PasswordDialogTest, PasswordOrMasterPasswordClosesWithStatusPassed)
{
    for (const QString &password : {OwnPassword, FormerMasterPassword}) {
        for (const auto &confirm : {clickOk, pressEnter}) {
            showAndType(password);
            confirm();
            EXPECT_FALSE(m_dialog->isVisible()) << password.toStdString();
            EXPECT_TRUE(m_dialog->status()) << password.toStdString();
            EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
        }
    }
}

TEST_F(PasswordDialogTest, CancelEscapeAndCloseBoxLeaveStatusNotPassed)
{
    const struct
    {
        const char *what;
        std::function<void()> leave;
    } ways[] = {
        {"Abbrechen", [this] { QTest::mouseClick(button(u"Abbrechen"_s), Qt::LeftButton); }},
        {"Esc", [this] { QTest::keyClick(edit(), Qt::Key_Escape); }},
        {"close box", [this] { m_dialog->close(); }},
    };
    for (const auto &way : ways) {
        // Even the right password, typed but not confirmed, does not count.
        showAndType(OwnPassword);
        way.leave();
        EXPECT_FALSE(m_dialog->isVisible()) << way.what;
        EXPECT_FALSE(m_dialog->status()) << way.what;
    }
}

TEST_F(PasswordDialogTest, EveryShowingStartsEmptyAndNotPassed)
{
    showAndType(u"falsch"_s);
    clickOk();
    ASSERT_TRUE(wrongPassword()->isVisible());
    QTest::keyClicks(edit(), OwnPassword);
    clickOk();
    ASSERT_TRUE(m_dialog->status());

    m_dialog->show();
    EXPECT_FALSE(m_dialog->status());
    EXPECT_TRUE(edit()->text().isEmpty());
    EXPECT_FALSE(wrongPassword()->isVisible());
    m_dialog->hide();
}

// The caption stands whole in the title bar: the window is wider than the caption in the
// bold title font by the room the bar's icon and three buttons take (about 170 pixels on
// Windows).
TEST_F(PasswordDialogTest, TitleIsNotCutOff)
{
    for (const QString &version : {u"Version 1.4.2"_s, u"Version 12.10.3"_s}) {
        m_session.VERSIONSNUMMER = version;
        PasswordDialog dialog(m_settings, m_session);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QFont bold = dialog.font();
        bold.setBold(true);
        const int caption = QFontMetrics(bold).horizontalAdvance(dialog.windowTitle());
        EXPECT_GE(dialog.width(), caption + 170) << version.toStdString();
        // The dialog is wholly on the screen and still centred.
        const QRect screen = dialog.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(dialog.frameGeometry())) << version.toStdString();
        EXPECT_LE(std::abs(dialog.frameGeometry().center().x() - screen.center().x()), 1);
    }
}

// While the password is still a built-in default, the dialog names it, and it opens the
// program; a password of the user's own is never shown.
TEST_F(PasswordDialogTest, NamesTheDefaultPasswordOnlyWhileItIsInUse)
{
    const struct
    {
        QString password;
        QString hint; // empty: no hint shown
    } cases[] = {
        {u"Gartenzwerg"_s, u"Noch gilt das erste Passwort: „Gartenzwerg“"_s},
        {u"Tafeln"_s, u"Noch gilt das erste Passwort: „Tafeln“"_s},
        {OwnPassword, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        m_settings.PW = passwordDigest(c.password);
        showAndType(QString());
        EXPECT_EQ(firstPasswordHint()->isVisible(), !c.hint.isEmpty());
        if (!c.hint.isEmpty()) {
            EXPECT_EQ(firstPasswordHint()->text(), c.hint);
            // The whole hint fits above the buttons.
            EXPECT_LE(firstPasswordHint()->geometry().bottom(), button(u"OK"_s)->geometry().top());
        }
        QTest::keyClicks(edit(), c.password);
        QTest::keyClick(edit(), Qt::Key_Return);
        EXPECT_TRUE(m_dialog->status());
        EXPECT_FALSE(m_dialog->isVisible());
    }
}

TEST_F(PasswordDialogTest, LoginReturnsWhetherThePasswordWasAccepted)
{
    const struct
    {
        QString typed;
        QStringList clicks;
        bool passed;
    } cases[] = {
        {OwnPassword, {u"OK"_s}, true},
        {OwnPassword, {u"Abbrechen"_s}, false},
        {u"falsch"_s, {u"OK"_s, u"OK"_s, u"Abbrechen"_s}, false},
    };
    for (const auto &c : cases) {
        bool typedWhileModal = false;
        QTimer::singleShot(0, m_dialog.get(), [&] {
            typedWhileModal = m_dialog->isModal() && m_dialog->isVisible();
            QTest::keyClicks(edit(), c.typed);
            for (const QString &text : c.clicks)
                QTest::mouseClick(button(text), Qt::LeftButton);
        });
        EXPECT_EQ(m_dialog->login(), c.passed) << c.typed.toStdString() << " " << c.clicks.join(u' ').toStdString();
        EXPECT_TRUE(typedWhileModal);
        EXPECT_FALSE(m_dialog->isVisible());
    }
}

} // namespace
