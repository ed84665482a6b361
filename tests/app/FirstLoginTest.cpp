// The first day of a new installation, as the teacher goes through it: the login dialog
// names the first password and says when a typed one is wrong; the demanded change of the
// password starts in the masked new-password field and takes the password only when it is
// repeated alike. Runs offscreen and on the desktop.
#include "app/widgets/PasswordDialog.h"
#include "base/Login.h"
#include "base/Utils.h"
#include "config/widgets/SettingsWindow.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Runs step on the modal window of that name once it is up and active: on the desktop the
// window manager shows it a while after the modal loop has begun.
void whenModal(const QString &objectName, std::function<void(QWidget *)> step)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, objectName, step] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != objectName)
            return;
        timer->stop();
        timer->deleteLater();
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal)) << objectName.toStdString();
        step(modal);
    });
    timer->start();
}

template <typename T> T *in(QWidget *window, const QString &name)
{
    T *found = window->findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// A fresh installation: the first default password, no students, the prompt on.
class FirstLoginTest : public testsupport::MainWindowFixture
{
protected:
    FirstLoginTest()
    {
        settings.PW = passwordDigest(Login::firstDefaultPassword());
        settings.PW_ABFRAGE.clear();
    }
};

TEST_F(FirstLoginTest, FirstPasswordIsNamedAndTheDemandedChangeTakesARepeatedNewOne)
{
    window();
    ASSERT_TRUE(session.PW_AENDERN);

    struct
    {
        bool hintShown = false;
        QString hint;
        bool wrongShownBefore = true;
        bool wrongShownAfter = false;
        QString wrong;
        QString selectedAfterWrong;
        QString focusOnChange;
        bool newFieldMasked = false;
        bool repeatFieldShown = false;
        QStringList messagesAfterMismatch;
        bool stayedOpenAfterMismatch = false;
        bool done = false;
    } seen;

    whenModal(u"PasswordDlg"_s, [&](QWidget *dialog) {
        auto *hint = in<QLabel>(dialog, u"ErstesPasswort"_s);
        auto *wrong = in<QLabel>(dialog, u"FalschesPasswort"_s);
        auto *edit = in<QLineEdit>(dialog, u"Password"_s);
        seen.hintShown = hint->isVisible();
        seen.hint = hint->text();
        seen.wrongShownBefore = wrong->isVisible();
        QTest::keyClicks(edit, u"Gartenzwerk"_s);
        QTest::keyClick(edit, Qt::Key_Return);
        seen.wrongShownAfter = wrong->isVisible() && dialog->isVisible();
        seen.wrong = wrong->text();
        seen.selectedAfterWrong = edit->selectedText();

        whenModal(u"FEinstellungen"_s, [&](QWidget *settingsWindow) {
            QWidget *focus = QApplication::focusWidget();
            seen.focusOnChange = focus ? focus->objectName() : QString();
            auto *newPassword = in<QLineEdit>(settingsWindow, u"Edit3"_s);
            auto *repeat = in<QLineEdit>(settingsWindow, u"EditWiederholung"_s);
            seen.newFieldMasked = newPassword->isVisible() && newPassword->echoMode() == QLineEdit::Password;
            seen.repeatFieldShown = repeat->isVisible();
            auto *save = testsupport::findButton(*settingsWindow, u"Speichern"_s);

            // A typing error in the repetition is caught; nothing is stored.
            QTest::keyClicks(QApplication::focusWidget(), u"Sonnenblume"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), u"Sonnenblune"_s);
            QTest::mouseClick(save, Qt::LeftButton);
            seen.messagesAfterMismatch = messages.texts();
            seen.stayedOpenAfterMismatch = settingsWindow->isVisible();

            // Typed alike, the new password is taken.
            QTest::keyClicks(newPassword, u"Sonnenblume"_s);
            repeat->selectAll();
            QTest::keyClicks(repeat, u"Sonnenblume"_s);
            QTest::mouseClick(save, Qt::LeftButton);
            seen.done = true;
        });
        QTest::keyClicks(edit, Login::firstDefaultPassword());
        QTest::keyClick(edit, Qt::Key_Return);
    });

    ASSERT_TRUE(window().startSession()) << messages.texts().join(u'|').toStdString();
    ASSERT_TRUE(seen.done);

    EXPECT_TRUE(seen.hintShown);
    EXPECT_EQ(seen.hint, u"Noch gilt das erste Passwort: „Gartenzwerg“"_s);
    EXPECT_FALSE(seen.wrongShownBefore);
    EXPECT_TRUE(seen.wrongShownAfter);
    EXPECT_EQ(seen.wrong, u"Das Passwort ist falsch."_s);
    EXPECT_EQ(seen.selectedAfterWrong, u"Gartenzwerk"_s);

    EXPECT_EQ(seen.focusOnChange, u"Edit3"_s);
    EXPECT_TRUE(seen.newFieldMasked);
    EXPECT_TRUE(seen.repeatFieldShown);
    EXPECT_EQ(
        seen.messagesAfterMismatch,
        (QStringList {u"Bitte ändern Sie das Standardpasswort"_s, u"Die beiden Passwörter stimmen nicht überein."_s}));
    EXPECT_TRUE(seen.stayedOpenAfterMismatch);

    EXPECT_EQ(settings.PW, passwordDigest(u"Sonnenblume"_s));
    Settings stored;
    ASSERT_EQ(leseconfig(stored, session.PFAD, -1), QString());
    EXPECT_EQ(stored.PW, passwordDigest(u"Sonnenblume"_s));

    // With a password of the user's own, the login names none; the next opening of the
    // settings window starts with the fields hidden again.
    PasswordDialog *login = window().passwordDialog();
    login->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(login));
    EXPECT_FALSE(in<QLabel>(login, u"ErstesPasswort"_s)->isVisible());
    login->reject();
    SettingsWindow *settingsWindow = window().settingsWindow();
    settingsWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settingsWindow));
    EXPECT_TRUE(in<QLineEdit>(settingsWindow, u"Edit3"_s)->isHidden());
    EXPECT_TRUE(in<QLineEdit>(settingsWindow, u"EditWiederholung"_s)->isHidden());
    settingsWindow->reject();
}

} // namespace
