/*
 * Drives the main window through Qt's accessibility interfaces and through key presses, with one
 * student in the database. Text put in by an assistive tool is followed from the field to the
 * pending change and on to the stored row; other tests compare the names and values announced for
 * boxes and drop-downs, and check two keyboard shortcuts. The fixture switches accessibility on
 * before the window is shown and off again before the base class tears down.
 */
#include "app/widgets/DesktopLook.h"
#include "config/widgets/SettingsWindow.h"
#include "reports/engine/Prepared.h"
#include "support/MainWindowFixture.h"
#include "widgets/DataPage.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// An object without an accessibility interface gives an empty name, so a comparison fails instead
// of the test crashing.
QString accessibleName(QObject *object)
{
    QAccessibleInterface *iface = accessible(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// What the screen reader and assistive tools meet: the main window with one student.
class AccessibilityTest : public testsupport::MainWindowFixture
{
protected:
    // Runs once, before the first test builds its fixture, so all tests here share the same look.
    static void SetUpTestSuite() { DesktopLook::apply(); }

    void SetUp() override
    {
        QAccessible::setActive(true);
        // With it the master-data page opens its teacher fields.
        settings.KLASSENUNTERSCHEIDUNG = true;
        id = addStudent(u"Tom"_s, u"Becker"_s, u"M1"_s);
        window().show();
        QApplication::setActiveWindow(&window());
        window().selectStudent();
    }

    void TearDown() override
    {
        QAccessible::setActive(false);
        MainWindowFixture::TearDown();
    }

    // The outer tab is chosen first, then the page within it; the pending events are handled so
    // that the page is in front when the caller goes on.
    void showPage(int tab, int sub)
    {
        window().pageControl()->setCurrentIndex(tab);
        window().subPageControl(tab)->setCurrentIndex(sub);
        QApplication::processEvents();
    }

    // Reads the row of this student and the current school year from the database, not from the
    // page, so a match proves that the text was written. Table and column are set into the
    // statement as text because placeholders can stand only for values.
    QVariant stored(const QString &table, const QString &column) const
    {
        return db.exec(u"select %1 from %2 where SCHUELER_ID = ? and SCHULJAHR = ?"_s.arg(column, table),
                       {id, m_window->currentPair().SCHULJAHR});
    }

    int id = 0;
};

// How an assistive tool may put text into a field.
enum class Way { Replace, Insert, SetValue };

// One way of entering text into one field. The field's name serves twice: to find the edit on the
// page and as the column read back from the table.
struct TextCase
{
    const char *name;
    int tab;
    int sub;
    const char16_t *field; // object name of the edit
    const char16_t *table;
    Way way;
};

TEST_F(AccessibilityTest, TextSetThroughTheAccessibilityInterfaceIsSavedLikeTypedText)
{
    const TextCase cases[] = {
        {"lineReplace", 0, 0, u"LEHRER2", u"STAMMDATEN", Way::Replace},
        {"lineInsert", 0, 0, u"LEHRER2", u"STAMMDATEN", Way::Insert},
        {"lineValue", 0, 0, u"LEHRER2", u"STAMMDATEN", Way::SetValue},
        {"memoReplace", 1, 0, u"FOERDERZIEL", u"ZUVERLAESSIGKEIT", Way::Replace},
        {"memoInsert", 1, 0, u"FOERDERZIEL", u"ZUVERLAESSIGKEIT", Way::Insert},
    };
    // The cases share one window and student, so a later case finds the text an earlier one saved
    // in the same field. That is why Insert deletes the old text first.
    for (const TextCase &c : cases) {
        showPage(c.tab, c.sub);
        DataPage *page = window().page(c.tab, c.sub);
        ASSERT_NE(page, nullptr) << c.name;
        QWidget *field = page->findChild<QWidget *>(QString::fromUtf16(c.field));
        ASSERT_NE(field, nullptr) << c.name;
        QAccessibleInterface *iface = accessible(field);
        ASSERT_NE(iface, nullptr) << c.name;
        // The tool works on the field the user is in.
        QApplication::setActiveWindow(&window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        field->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // The case name makes each text different: "Diktiert lineInsert" follows "Diktiert
        // lineReplace" in the same column, so every case is a real change and no earlier save can
        // satisfy the last check.
        const QString said = u"Diktiert "_s + QString::fromLatin1(c.name);
        switch (c.way) {
        case Way::Replace:
            ASSERT_NE(iface->editableTextInterface(), nullptr) << c.name;
            iface->editableTextInterface()->replaceText(0, iface->textInterface()->characterCount(), said);
            break;
        case Way::Insert:
            ASSERT_NE(iface->editableTextInterface(), nullptr) << c.name;
            iface->editableTextInterface()->deleteText(0, iface->textInterface()->characterCount());
            iface->editableTextInterface()->insertText(0, said);
            break;
        case Way::SetValue:
            iface->setText(QAccessible::Value, said);
            break;
        }
        // The change must be pending at once, while the field still has the focus.
        EXPECT_TRUE(page->hasPendingChanges()) << c.name;
        // Leaving the page (to the student list) saves it.
        ASSERT_EQ(QApplication::focusWidget(), field) << c.name;
        // Moving the focus to the list is the only trigger for saving here; without the focus
        // check before it, there would be no field to leave. If the save is refused, the messages
        // shown are printed with the failure.
        child<QTableView>(u"DBGrid1"_s)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_FALSE(page->hasPendingChanges()) << c.name << messages.texts().join(u"|"_s).toStdString();
        EXPECT_EQ(stored(QString::fromUtf16(c.table), QString::fromUtf16(c.field)).toString(), said) << c.name;
    }
}

TEST_F(AccessibilityTest, GoalBoxesAreNamedAfterTheirColumnAndArea)
{
    // The row goes straight into the database before the page is opened, so that the page has a
    // goal to show for this area.
    db.exec(u"insert into ZUVERLAESSIGKEIT (SCHUELER_ID, SCHULJAHR, FOERDERBEREICH, FOERDERZIEL) "
            "values (?, ?, 'Pünktlichkeit', 'Kommt pünktlich')"_s,
            {id, m_window->currentPair().SCHULJAHR});
    showPage(0, 2);
    auto *years = child<QTabWidget>(u"PageControl5"_s);
    ASSERT_NE(years, nullptr);
    // Only the boxes of the year tab in front are collected. A full name reads, for example,
    // "Förderziel, Zuverlässigkeit 2021/22-1".
    QStringList names;
    for (const QTextEdit *box : years->currentWidget()->findChildren<QTextEdit *>())
        names.append(accessibleName(const_cast<QTextEdit *>(box)));
    for (const QString &column : {u"Förderbereich"_s, u"Förderziel"_s, u"Maßnahmen"_s, u"Evaluation"_s})
        EXPECT_TRUE(names.contains(column + u", Zuverlässigkeit 2021/22-1"_s))
            << column.toStdString() << " in " << names.join(u" | "_s).toStdString();
}

// A drop-down's name and its value are separate texts: the label must be the name, and the chosen
// entry must appear only as the value.
TEST_F(AccessibilityTest, DropDownsAreAnnouncedByTheirLabelNotTheirValue)
{
    auto *year = child<QComboBox>(u"ComboBox5"_s);
    EXPECT_EQ(accessibleName(year), u"Schuljahr"_s);
    EXPECT_EQ(accessible(year)->text(QAccessible::Value), u"2021/22-1"_s);

    SettingsWindow *settingsWindow = window().settingsWindow();
    settingsWindow->show();
    auto *colours = settingsWindow->findChild<QComboBox *>(u"ComboBox3"_s);
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(accessibleName(colours), u"Anzahl der Farben in den Fachbereichen"_s);
    auto *klasse = settingsWindow->findChild<QComboBox *>(u"ComboBox1"_s);
    ASSERT_NE(klasse, nullptr);
    EXPECT_EQ(accessibleName(klasse), u"Klasse"_s);
    settingsWindow->hide();
}

TEST_F(AccessibilityTest, EnterInTheSettingsWindowSaves)
{
    bool accepted = false;
    // Queued before the key press, because the modal window holds up the code below until it
    // closes; the timer then fires in that window's own event loop. If no modal window is there,
    // accepted stays false.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *school = dialog->findChild<QLineEdit *>(u"Edit5"_s);
        school->setFocus();
        school->selectAll();
        QTest::keyClicks(school, u"Schule am See"_s);
        QTest::keyClick(school, Qt::Key_Return);
        // Both are needed: the window must have closed, and through its accepting path.
        accepted = dialog->result() == QDialog::Accepted && !dialog->isVisible();
        // If Enter did not close the window, it is closed here, since the test would otherwise
        // wait without end.
        if (dialog->isVisible())
            dialog->reject();
    });
    QTest::keyClick(&window(), Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(settings.SCHULE, u"Schule am See"_s);
}

TEST_F(AccessibilityTest, CtrlPShowsThePrintPreviewOfThePageInFront)
{
    int previews = 0;
    // A counter takes the place of the preview, so no window opens and one key press must give
    // exactly one call.
    window().setPreview([&previews](const report::PreparedReport &) { ++previews; });
    showPage(0, 2);
    // Qt matches shortcuts against the active window, so the main window is activated before the
    // key is sent.
    QApplication::setActiveWindow(&window());
    QTest::keyClick(&window(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(previews, 1);
}

} // namespace
