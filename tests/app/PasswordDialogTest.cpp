// Tests of the login dialog, offscreen: what it lets through and how it can be left.
#include "app/widgets/PasswordDialog.h"

#include "base/Session.h"
#include "base/Settings.h"
#include "base/Utils.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
    EXPECT_EQ(m_dialog->minimumSize(), QSize(233, 93));
    EXPECT_EQ(m_dialog->maximumSize(), QSize(233, 93));

    QStringList labels;
    for (const QLabel *label : m_dialog->findChildren<QLabel *>())
        labels.append(label->text());
    EXPECT_EQ(labels, QStringList {u"Passwort eingeben:"_s});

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
        EXPECT_TRUE(m_messages.texts().isEmpty()) << m_messages.texts().join(u'\n').toStdString();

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
    showAndType(OwnPassword);
    clickOk();
    ASSERT_TRUE(m_dialog->status());

    m_dialog->show();
    EXPECT_FALSE(m_dialog->status());
    EXPECT_TRUE(edit()->text().isEmpty());
    m_dialog->hide();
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
