#include "app/StudentList.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Five students whose first names, names and classes overlap in parts, so that a filter
// on the wrong column or with the wrong case shows.
class StudentFilterTest : public testsupport::MainWindowFixture
{
protected:
    void SetUp() override
    {
        settings.KLASSENUNTERSCHEIDUNG = true;
        addStudent(u"Lena"_s, u"Schmidt"_s, u"U2"_s);
        addStudent(u"Tom"_s, u"Becker"_s, u"M1"_s);
        addStudent(u"Mia"_s, u"Krause"_s, u"U2"_s);
        addStudent(u"Emil"_s, u"Lenz"_s, u"O1"_s);
        addStudent(u"Ümit"_s, u"Öztürk"_s, u"M1"_s);
        window().show();
        QApplication::setActiveWindow(&window());
        filter = child<QLineEdit>(u"Schuelerfilter"_s);
        grid = child<QTableView>(u"DBGrid1"_s);
    }

    // The names the list shows, top to bottom.
    QStringList shownNames() const
    {
        QStringList names;
        const StudentList *list = m_window->studentList();
        for (int row = 0; row < list->rowCount(); ++row)
            if (!grid->isRowHidden(row))
                names.append(list->value(row, StudentList::NAME).toString());
        return names;
    }

    QString current() const { return m_window->currentPair().SCHUELER_NAME; }

    void type(const QString &text)
    {
        filter->setFocus(Qt::ShortcutFocusReason);
        // Key by key with its text, umlauts too.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, filter, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    QLineEdit *filter = nullptr;
    QTableView *grid = nullptr;
};

TEST_F(StudentFilterTest, NarrowsTheListByFirstNameNameAndClassAsTheUserTypes)
{
    const struct
    {
        const char16_t *typed;
        QStringList shown; // in the list's sort order (by name)
    } cases[] = {
        {u"len", {u"Lenz"_s, u"Schmidt"_s}}, // "Lenz" and "Lena"
        {u"U2", {u"Krause"_s, u"Schmidt"_s}}, // the class
        {u"u2 mia", {u"Krause"_s}}, // every word must match
        {u"öz", {u"Öztürk"_s}}, // umlauts, any case
        {u"xyz", {}}, // no one
        {u"", {u"Becker"_s, u"Krause"_s, u"Lenz"_s, u"Öztürk"_s, u"Schmidt"_s}},
    };
    for (const auto &c : cases) {
        filter->clear();
        type(QString::fromUtf16(c.typed));
        EXPECT_EQ(shownNames(), c.shown) << QString::fromUtf16(c.typed).toStdString();
    }
}

TEST_F(StudentFilterTest, KeepsAMatchingCurrentStudentAndOtherwiseSelectsTheFirstMatch)
{
    window().selectStudent();
    // Becker is first by name and so current.
    ASSERT_EQ(current(), u"Becker"_s);
    type(u"m1"_s);
    EXPECT_EQ(shownNames(), (QStringList {u"Becker"_s, u"Öztürk"_s}));
    EXPECT_EQ(current(), u"Becker"_s);

    // Becker no longer matches: the first match becomes current, as a click on it would make it.
    filter->clear();
    type(u"U2"_s);
    EXPECT_EQ(current(), u"Krause"_s);
    EXPECT_TRUE(m_window->findChild<QLabel *>(u"Panel1"_s)->text().contains(u"Mia Krause"_s));
    EXPECT_EQ(grid->currentIndex().row(), 1);
}

TEST_F(StudentFilterTest, EscapeEmptiesTheFieldAndTheWholeListReturns)
{
    type(u"Lenz"_s);
    ASSERT_EQ(shownNames(), QStringList {u"Lenz"_s});
    QTest::keyClick(filter, Qt::Key_Escape);
    EXPECT_TRUE(filter->text().isEmpty());
    EXPECT_EQ(shownNames().size(), 5);
    // The student found stays current when the list comes back.
    EXPECT_EQ(current(), u"Lenz"_s);
}

TEST_F(StudentFilterTest, CtrlFReachesTheFieldFromAnywhereInTheWindow)
{
    grid->setFocus();
    QTest::keyClick(&window(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(filter->hasFocus());
}

TEST_F(StudentFilterTest, SortingAndReadingTheListAgainKeepTheFilter)
{
    type(u"M1"_s);
    // A click on the title "Vorname" sorts by first name: Tom before Ümit.
    QHeaderView *header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(StudentList::VORNAME) + 5, header->height() / 2));
    EXPECT_EQ(shownNames(), (QStringList {u"Becker"_s, u"Öztürk"_s}));
    const StudentList *list = m_window->studentList();
    EXPECT_EQ(list->value(0, StudentList::VORNAME).toString(), u"Emil"_s); // sorted by first name, filtered out

    // After the student administration the list is read again; the first student shown
    // (not the first of the whole list) becomes current.
    window().studentAdministrationClosed();
    EXPECT_EQ(shownNames(), (QStringList {u"Becker"_s, u"Öztürk"_s}));
    EXPECT_EQ(current(), u"Becker"_s);
}

} // namespace
