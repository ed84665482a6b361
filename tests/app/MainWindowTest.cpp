#include "app/widgets/MainWindow.h"
#include "app/StudentList.h"
#include "app/widgets/HelpWindow.h"
#include "app/widgets/InfoWindow.h"
#include "base/Login.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "config/widgets/SettingsWindow.h"
#include "reports/engine/Prepared.h"
#include "students/widgets/StudentAdminWindow.h"
#include "support/TestSupport.h"
#include "widgets/DataPage.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString Version = u"Version 1.4.2"_s;

// A real database with three students, settings that pass every start-up check, and a
// common data folder in a temporary folder. Each test changes what it is about.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::createDatabase(m_folder.file(u"SCHULE.FDB"_s));
        QSqlDatabase db = testsupport::openDatabase(m_connection, m_folder.file(u"SCHULE.FDB"_s));
        ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
        insertStudent(u"Lena"_s, u"Schmidt"_s, QDate(2014, 3, 9), u"3b"_s);
        insertStudent(u"Tom"_s, u"Becker"_s, QDate(2013, 10, 1), u"4a"_s);
        insertStudent(u"Mia"_s, u"Krause"_s, QDate(2012, 1, 20), u"5c"_s);

        ASSERT_TRUE(m_folder.writeFile(u"logo.png"_s, "png"));
        m_settings.LOGO = m_folder.file(u"logo.png"_s);
        m_settings.SCHULE = u"Förderschule am Park"_s;
        // The school's own header: its prints go out without the question about placeholders.
        m_settings.SCHULTEXT1 = u"Förderschule der Stadt Köln"_s;
        m_settings.SCHULJAHR_SYSTEM = u"2021/22-1"_s;
        m_settings.IPRINTER = 0;
        m_session.VERSIONSNUMMER = Version;
        m_environment.appDataFolder = m_folder.file(u"ProgramData"_s) + QDir::separator();
        m_environment.printerCount = 3;
    }

    void TearDown() override
    {
        m_window.reset();
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }

    void insertStudent(const QString &vorname, const QString &name, const QDate &born, const QString &klasse)
    {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        ASSERT_TRUE(query.prepare(
            u"insert into SCHUELER (VORNAME, NAME, GEBURTSDATUM, KLASSE, ARCHIVIERT) values (?, ?, ?, ?, 0)"_s));
        query.addBindValue(vorname);
        query.addBindValue(name);
        query.addBindValue(born);
        query.addBindValue(klasse);
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }

    MainWindow &window()
    {
        if (!m_window)
            m_window = std::make_unique<MainWindow>(m_settings, m_session, QSqlDatabase::database(m_connection, false),
                                                    m_environment);
        return *m_window;
    }

    template <typename T> T *child(const QString &name)
    {
        T *found = window().findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    QStringList gridColumn(int column)
    {
        QStringList values;
        const StudentList *list = window().studentList();
        for (int row = 0; row < list->rowCount(); ++row)
            values.append(list->index(row, column).data().toString());
        return values;
    }

    testsupport::TempFolder m_folder;
    testsupport::MessageCapture m_messages;
    QString m_connection = u"MainWindowTest"_s;
    Settings m_settings;
    Session m_session;
    MainWindow::Environment m_environment;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(MainWindowTest, StartUpPreparesTheFrame)
{
    m_session.PW_AENDERN = true;
    ASSERT_TRUE(window().initialise());

    EXPECT_TRUE(m_messages.texts().isEmpty()) << m_messages.texts().join(u'|').toStdString();
    EXPECT_FALSE(m_session.PW_AENDERN);
    // The first student of the list is in front: the title names the student and the stored
    // half-year.
    EXPECT_EQ(window().windowTitle(), u"Tom Becker – 2021/22-1 – Kalvio (Version 1.4.2)"_s);
    EXPECT_EQ(window().objectName(), u"FMain"_s);
    EXPECT_TRUE(child<QLabel>(u"Panel1"_s)->text().isEmpty());
    EXPECT_EQ(child<QLabel>(u"Panel3"_s)->text(), u"Förderschule am Park"_s);
    EXPECT_GT(m_session.fSkalierung, 0.0);

    // Sorted by name, the first student is the current row and the current pair.
    EXPECT_EQ(gridColumn(StudentList::NAME), QStringList({u"Becker"_s, u"Krause"_s, u"Schmidt"_s}));
    auto *grid = child<QTableView>(u"DBGrid1"_s);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(window().currentPair().SCHUELER_ID, window().studentList()->idAt(0));
    EXPECT_NE(window().studentList()->idAt(0), 0);

    // The write test leaves its folder and nothing else.
    EXPECT_TRUE(QDir(m_environment.appDataFolder + u"Kalvio"_s).exists());
    EXPECT_FALSE(QFile::exists(m_environment.appDataFolder + u"Kalvio/tmp_Datei.txt"_s));
}

TEST_F(MainWindowTest, SchoolYearListHoldsTheTwentyTwoHalfYearsInOrder)
{
    // Started in the school year 2025/26, the list reaches five years ahead, to 2030/31.
    m_session.startedAt = QDateTime(QDate(2026, 1, 31), QTime(7, 30));
    ASSERT_TRUE(window().initialise());
    auto *box = child<QComboBox>(u"ComboBox5"_s);
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    EXPECT_EQ(items, QStringList({u"2020/21-1"_s, u"2020/21-2"_s, u"2021/22-1"_s, u"2021/22-2"_s, u"2022/23-1"_s,
                                  u"2022/23-2"_s, u"2023/24-1"_s, u"2023/24-2"_s, u"2024/25-1"_s, u"2024/25-2"_s,
                                  u"2025/26-1"_s, u"2025/26-2"_s, u"2026/27-1"_s, u"2026/27-2"_s, u"2027/28-1"_s,
                                  u"2027/28-2"_s, u"2028/29-1"_s, u"2028/29-2"_s, u"2029/30-1"_s, u"2029/30-2"_s,
                                  u"2030/31-1"_s, u"2030/31-2"_s}));
    EXPECT_FALSE(box->isEditable());
    EXPECT_EQ(box->font().pixelSize(), 16);
}

TEST_F(MainWindowTest, StoredSchoolYearIsSelectedOrNothingIs)
{
    const struct
    {
        QString stored;
        int index;
    } cases[] = {
        {u"2020/21-1"_s, 0},  {u"2021/22-1"_s, 2},  {u"2030/31-2"_s, 21},
        {u"2019/20-2"_s, -1}, {u"2031/32-1"_s, -1}, {QString(), -1},
    };
    // Started in the school year 2025/26, the list reaches five years ahead, to 2030/31.
    m_session.startedAt = QDateTime(QDate(2025, 8, 1), QTime(7, 30));
    for (const auto &c : cases) {
        m_settings.SCHULJAHR_SYSTEM = c.stored;
        m_window.reset();
        ASSERT_TRUE(window().initialise());
        EXPECT_EQ(child<QComboBox>(u"ComboBox5"_s)->currentIndex(), c.index) << c.stored.toStdString();
    }
}

// From August 2031 on, a program started without a stored half-year opens at the one of
// its day, which the list offers, and looking at a student makes records of that half-year
// only.
TEST_F(MainWindowTest, StartedIn2031ItOpensAtTheHalfYearOfItsDay)
{
    const struct
    {
        QDate day;
        QString halfYear;
        QString last;
    } cases[] = {
        {QDate(2031, 8, 1), u"2031/32-1"_s, u"2036/37-2"_s},
        {QDate(2027, 1, 15), u"2026/27-1"_s, u"2031/32-2"_s},
        {QDate(2026, 12, 15), u"2026/27-1"_s, u"2031/32-2"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        m_session.startedAt = QDateTime(c.day, QTime(7, 45));
        // What the start reads from a settings file without a half-year on that day.
        Settings fresh;
        ASSERT_EQ(leseconfig(fresh, m_folder.path(), -1, c.day), QString());
        m_settings.SCHULJAHR_SYSTEM = fresh.SCHULJAHR_SYSTEM;
        m_window.reset();
        QSqlQuery(QSqlDatabase::database(m_connection, false)).exec(u"delete from STAMMDATEN"_s);
        ASSERT_TRUE(window().initialise());
        auto *box = child<QComboBox>(u"ComboBox5"_s);
        EXPECT_EQ(box->currentText(), c.halfYear);
        EXPECT_EQ(box->itemText(box->count() - 1), c.last);
        EXPECT_EQ(window().currentPair().SCHULJAHR, c.halfYear);
        EXPECT_TRUE(window().windowTitle().startsWith(u"Tom Becker – "_s + c.halfYear))
            << window().windowTitle().toStdString();
        QSqlQuery other(QSqlDatabase::database(m_connection, false));
        ASSERT_TRUE(other.prepare(u"select count(*) from STAMMDATEN where SCHULJAHR <> ?"_s));
        other.addBindValue(c.halfYear);
        ASSERT_TRUE(other.exec() && other.next());
        EXPECT_EQ(other.value(0).toInt(), 0);
        EXPECT_TRUE(m_messages.texts().isEmpty()) << m_messages.texts().join(u'|').toStdString();
    }
}

struct ExpectedPage
{
    QString caption;
    QStringList subPages;
};

const QList<ExpectedPage> &expectedPages()
{
    static const QList<ExpectedPage> pages = {
        {u"Allgemein"_s, {u"Stammblatt"_s, u"Kind-Umfeld-Analyse"_s, u"Förderziele"_s, u"Extras"_s}},
        {u"Arbeitsverhalten"_s,
         {u"Zuverlässigkeit"_s, u"Mitarbeit"_s, u"Leistungsbereitschaft"_s, u"Frustrationstoleranz"_s,
          u"Selbstständigkeit"_s}},
        {u"Sozialverhalten"_s,
         {u"Kooperationsfähigkeit"_s, u"Kommunikationsfähigkeit"_s, u"Regelverhalten"_s, u"Konfliktverhalten"_s,
          u"Reflexionsfähigkeit"_s}},
        {u"Emotionalität"_s, {u"Emotionalität"_s}},
        {u"Selbstversorgung"_s,
         {u"Kleidung"_s, u"Ernährung"_s, u"Sexualität"_s, u"Verkehr"_s, u"Freizeit"_s, u"Haushalt"_s}},
        {u"Sprache"_s,
         {u"Phonetik I"_s, u"Phonetik II"_s, u"Phonetik III"_s, u"Phonetik IV"_s, u"Phonologie"_s,
          u"Lexikalisch-semantische Ebene"_s, u"Morphologie und Syntax"_s, u"Pragmatisch-kommunikative Ebene"_s}},
        {u"Deutsch"_s,
         {u"RS 1-10"_s, u"Deutsch 1/2"_s, u"Deutsch 3/4"_s, u"Deutsch 5/6"_s, u"Deutsch 7/8"_s, u"Deutsch 9/10"_s}},
        {u"Mathe"_s,
         {u"ZR bis 10"_s, u"ZR bis 100"_s, u"ZR bis 1.000/1.000.000"_s, u"Unterstufe"_s, u"Mathe 5/6"_s, u"Mathe 7/8"_s,
          u"Mathe 9/10"_s}},
        {u"Englisch"_s,
         {u"Englisch 1/2"_s, u"Englisch 3/4"_s, u"Englisch 5/6"_s, u"Englisch 7/8"_s, u"Englisch 9/10"_s}},
    };
    return pages;
}

TEST_F(MainWindowTest, PageAreaHasEveryTabAndSubPageInOrder)
{
    QTabWidget *pages = window().pageControl();
    ASSERT_EQ(pages->count(), expectedPages().size());
    QStringList objectNames;
    for (int tab = 0; tab < pages->count(); ++tab) {
        const ExpectedPage &expected = expectedPages()[tab];
        EXPECT_EQ(QString(pages->tabText(tab)).remove(u'&'), expected.caption);
        QTabWidget *sub = window().subPageControl(tab);
        ASSERT_NE(sub, nullptr) << tab;
        EXPECT_TRUE(pages->widget(tab)->isAncestorOf(sub));
        QStringList captions;
        for (int i = 0; i < sub->count(); ++i) {
            captions.append(sub->tabText(i));
            objectNames.append(sub->widget(i)->objectName());
        }
        EXPECT_EQ(captions, expected.subPages) << expected.caption.toStdString();
        objectNames.append(pages->widget(tab)->objectName());
        objectNames.append(sub->objectName());
    }
    // Every page can be found by its own name.
    for (const QString &name : objectNames)
        EXPECT_FALSE(name.isEmpty());
    EXPECT_EQ(QSet<QString>(objectNames.begin(), objectNames.end()).size(), objectNames.size());

    // "Förderziele" holds the year tabs of the support-goals page.
    QWidget *goals = window().subPageControl(0)->widget(2);
    DataPage *goalsPage = window().page(0, 2);
    ASSERT_NE(goalsPage, nullptr);
    EXPECT_TRUE(goals->isAncestorOf(goalsPage));
    EXPECT_NE(goalsPage->findChild<QTabWidget *>(u"PageControl5"_s), nullptr);
}

TEST_F(MainWindowTest, SelfCareAndEnglishTabsFollowTheirSettings)
{
    const struct
    {
        bool selbstversorgung;
        bool englisch;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto &c : cases) {
        m_settings.SELBSTVERSORGUNG_ANZEIGEN = c.selbstversorgung;
        m_settings.ENGLISCH_Anzeigen = c.englisch;
        m_window.reset();
        ASSERT_TRUE(window().initialise());
        QTabWidget *pages = window().pageControl();
        for (int tab = 0; tab < pages->count(); ++tab) {
            if (tab == 5)
                continue; // "Sprache" follows the selected student
            const bool expected = tab == 4 ? c.selbstversorgung : tab == 8 ? c.englisch : true;
            EXPECT_EQ(pages->isTabVisible(tab), expected)
                << "tab " << tab << " selbstversorgung " << c.selbstversorgung << " englisch " << c.englisch;
        }
    }
}

TEST_F(MainWindowTest, PageAreaStartsHiddenOnFirstPages)
{
    QTabWidget *pages = window().pageControl();
    pages->setCurrentIndex(6);
    for (int tab = 0; tab < pages->count(); ++tab)
        window().subPageControl(tab)->setCurrentIndex(window().subPageControl(tab)->count() - 1);

    ASSERT_TRUE(window().initialise());
    window().show();

    EXPECT_FALSE(pages->isVisible());
    EXPECT_EQ(pages->currentIndex(), 0);
    for (int tab = 0; tab < pages->count(); ++tab)
        EXPECT_EQ(window().subPageControl(tab)->currentIndex(), 0) << tab;
}

TEST_F(MainWindowTest, StudentGridShowsItsColumnsAndTheClassOnlyWhenWanted)
{
    for (bool klassen : {false, true}) {
        m_settings.KLASSENUNTERSCHEIDUNG = klassen;
        m_window.reset();
        ASSERT_TRUE(window().initialise());
        auto *grid = child<QTableView>(u"DBGrid1"_s);
        QStringList shown;
        for (int visual = 0; visual < grid->horizontalHeader()->count(); ++visual) {
            const int logical = grid->horizontalHeader()->logicalIndex(visual);
            if (!grid->isColumnHidden(logical))
                shown.append(grid->model()->headerData(logical, Qt::Horizontal).toString());
        }
        QStringList expected {u"Vorname"_s, u"Name"_s, u"Geburtsdatum"_s};
        if (klassen)
            expected.append(u"KLASSE"_s);
        EXPECT_EQ(shown, expected);
        // The drawn widths, wider where the title needs it ("Geburtsdatum" must not be cut).
        const std::pair<int, int> drawn[] = {
            {StudentList::VORNAME, 77}, {StudentList::NAME, 74}, {StudentList::GEBURTSDATUM, 78}};
        for (const auto &[column, width] : drawn) {
            EXPECT_GE(grid->columnWidth(column), width) << column;
            EXPECT_GE(grid->columnWidth(column), grid->horizontalHeader()->sectionSizeHint(column)) << column;
            EXPECT_LT(grid->columnWidth(column), 2 * width) << column;
        }
        EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    }
}

TEST_F(MainWindowTest, ClickOnAColumnTitleSortsByItAndKeepsTheCurrentStudent)
{
    ASSERT_TRUE(window().initialise());
    window().show();
    auto *grid = child<QTableView>(u"DBGrid1"_s);
    const int currentId = window().currentPair().SCHUELER_ID;

    QHeaderView *header = grid->horizontalHeader();
    const int x =
        header->sectionViewportPosition(StudentList::GEBURTSDATUM) + header->sectionSize(StudentList::GEBURTSDATUM) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));

    EXPECT_EQ(window().studentList()->sortColumn(), StudentList::GEBURTSDATUM);
    EXPECT_EQ(gridColumn(StudentList::NAME), QStringList({u"Krause"_s, u"Becker"_s, u"Schmidt"_s}));
    EXPECT_EQ(window().currentPair().SCHUELER_ID, currentId);
    EXPECT_EQ(window().studentList()->idAt(grid->currentIndex().row()), currentId);
}

TEST_F(MainWindowTest, StoredPrinterBeyondTheInstalledOnesIsReset)
{
    const struct
    {
        int stored;
        int printers;
        int after;
        bool message;
    } cases[] = {
        {2, 3, 2, false}, {3, 3, 0, true}, {0, 3, 0, false}, {0, 0, 0, true}, {-1, 0, -1, false},
    };
    const QString message =
        u"Der ausgewählte Drucker steht nicht mehr zur Verfügung, bitte unter Einstellungen auswählen"_s;
    for (const auto &c : cases) {
        m_settings.IPRINTER = c.stored;
        m_environment.printerCount = c.printers;
        m_messages.clear();
        m_window.reset();
        ASSERT_TRUE(window().initialise());
        EXPECT_EQ(m_settings.IPRINTER, c.after) << c.stored << " of " << c.printers;
        EXPECT_EQ(m_messages.texts(), c.message ? QStringList {message} : QStringList {})
            << c.stored << " of " << c.printers;
    }
}

TEST_F(MainWindowTest, MissingLogoIsReportedAndDroppedForThisRun)
{
    const QString missing = m_folder.file(u"kein_logo.png"_s);
    m_settings.LOGO = missing;
    ASSERT_TRUE(window().initialise());

    EXPECT_EQ(m_messages.texts(),
              QStringList {u"Das Logo für den Ausdruck ist nicht vorhanden("_s + missing
                           + u"), bitte unter Einstellungen hinterlegen"_s});
    EXPECT_TRUE(m_settings.LOGO.isEmpty());
}

TEST_F(MainWindowTest, UnwritableCommonDataFolderEndsTheStart)
{
    // A file where the folder should be: nothing can be created below it.
    ASSERT_TRUE(m_folder.writeFile(u"ProgramData"_s, "not a folder"));

    EXPECT_FALSE(window().initialise());

    ASSERT_EQ(m_messages.messages().size(), 1);
    EXPECT_EQ(m_messages.messages().first().kind, Messages::Kind::Error);
    EXPECT_EQ(m_messages.texts().first(),
              u"Problem: Auf "_s + m_folder.file(u"ProgramData"_s) + QDir::separator()
                  + u"Kalvio kann nicht geschrieben werden!"_s);
    EXPECT_EQ(window().studentList()->rowCount(), 0);
}

TEST_F(MainWindowTest, MenusVerwaltungAndHilfeOfferTheirItems)
{
    ASSERT_TRUE(window().initialise());
    const QList<QAction *> top = window().menuBar()->actions();
    ASSERT_EQ(top.size(), 2);
    // Captions with their mnemonics (Alt+V opens the menu) and the keys of the frequent items.
    const struct
    {
        QString menu;
        QStringList items;
        QStringList keys;
    } expected[] = {
        {u"&Verwaltung"_s,
         {u"&Schülerverwaltung"_s, u"&Einstellungen"_s, u"&Beenden"_s},
         {u"Ctrl+Shift+S"_s, u"Ctrl+,"_s, u"Ctrl+Q"_s}},
        {u"&Hilfe"_s, {u"&Hilfe"_s, u"Ü&ber Kalvio"_s}, {u"F1"_s, QString()}},
    };
    for (int m = 0; m < 2; ++m) {
        EXPECT_EQ(top.at(m)->text(), expected[m].menu);
        QStringList items;
        QStringList keys;
        for (QAction *action : top.at(m)->menu()->actions()) {
            items.append(action->text());
            keys.append(action->shortcut().toString(QKeySequence::PortableText));
        }
        EXPECT_EQ(items, expected[m].items);
        EXPECT_EQ(keys, expected[m].keys);
    }

    // "Schülerverwaltung" from the menu and from the button opens the window modally.
    QList<QWidget *> opened;
    const auto closeModalSoon = [&opened] {
        QTimer::singleShot(0, [&opened] {
            QWidget *modal = QApplication::activeModalWidget();
            opened.append(modal);
            if (modal)
                modal->close();
        });
    };
    closeModalSoon();
    top.first()->menu()->actions().at(0)->trigger();
    closeModalSoon();
    child<QPushButton>(u"Button11"_s)->click();
    EXPECT_EQ(opened, (QList<QWidget *> {window().studentAdministration(), window().studentAdministration()}));

    QSignalSpy settings(&window(), &MainWindow::settingsRequested);
    closeModalSoon();
    top.first()->menu()->actions().at(1)->trigger();
    EXPECT_EQ(settings.size(), 1);
    EXPECT_EQ(opened.last(), static_cast<QWidget *>(window().settingsWindow()));

    window().show();
    top.first()->menu()->actions().at(2)->trigger();
    EXPECT_FALSE(window().isVisible());
}

// A school saved in the settings window shows in the bottom line at once.
TEST_F(MainWindowTest, SavedSchoolShowsAtOnce)
{
    ASSERT_TRUE(window().initialise());
    QTimer::singleShot(0, [] {
        auto *settings = qobject_cast<SettingsWindow *>(QApplication::activeModalWidget());
        if (!settings)
            return;
        settings->findChild<QLineEdit *>(u"Edit5"_s)->setText(u"Förderschule am See"_s);
        if (QPushButton *save = testsupport::findButton(*settings, u"Speichern"_s))
            save->click();
        // A save that was refused leaves the window open: the test must not wait for ever.
        if (settings->isVisible())
            settings->close();
    });
    window().openSettings();
    EXPECT_EQ(m_settings.SCHULE, u"Förderschule am See"_s);
    EXPECT_EQ(child<QLabel>(u"Panel3"_s)->text(), u"Förderschule am See"_s);
}

TEST_F(MainWindowTest, HelpAndAboutOpenModallyAndCloseByTheirButton)
{
    ASSERT_TRUE(window().initialise());
    window().show();
    const QList<QAction *> help = window().menuBar()->actions().at(1)->menu()->actions();
    const struct
    {
        QAction *item;
        QDialog *expected;
    } cases[] = {{help.at(0), window().helpWindow()}, {help.at(1), window().infoWindow()}};
    for (const auto &c : cases) {
        QWidget *modal = nullptr;
        QTimer::singleShot(0, [&modal] {
            modal = QApplication::activeModalWidget();
            // Closed as the teacher does it: by its button.
            if (QPushButton *close = modal ? testsupport::findButton(*modal, u"Schließen"_s) : nullptr)
                close->click();
            else if (modal)
                modal->close();
        });
        c.item->trigger();
        EXPECT_EQ(modal, c.expected) << c.item->text().toStdString();
        EXPECT_FALSE(c.expected->isVisible()) << "closed by its button";
    }
}

// The help names what a new teacher needs first: the first password and the data folder.
TEST_F(MainWindowTest, HelpNamesTheFirstPasswordTheDataFolderAndTheCommandLine)
{
    m_session.PFAD = u"/home/lehrerin/.local/share/Kalvio/"_s;
    ASSERT_TRUE(window().initialise());
    QTimer::singleShot(0, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    window().showHelp();
    const QString shown = window().helpWindow()->textBox()->toPlainText();
    for (const QString &expected :
         {u"Gartenzwerg"_s, u"/home/lehrerin/.local/share/Kalvio/"_s, u"Erstelle Backup(USB Stick)"_s,
          u"kalvio --print-all --year 2021/22-1 --pdf Alle.pdf"_s, u"Strg+S"_s})
        EXPECT_TRUE(shown.contains(expected)) << expected.toStdString();
}

// Ctrl+S saves the page in front, from inside a text box as from anywhere on the page;
// Tab leaves a goal box instead of typing a tab.
TEST_F(MainWindowTest, CtrlSSavesThePageInFrontAndTabLeavesAGoalBox)
{
    ASSERT_TRUE(window().initialise());
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    window().selectStudent();
    window().pageControl()->setCurrentIndex(1);
    window().subPageControl(1)->setCurrentIndex(1);
    QApplication::processEvents();
    DataPage *page = window().page(1, 1);
    ASSERT_NE(page, nullptr);
    auto *goal = page->findChild<QPlainTextEdit *>(u"FOERDERZIEL"_s);
    ASSERT_NE(goal, nullptr);
    goal->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(goal, u"Arbeitet mit im Unterricht"_s);
    QTest::keyClick(goal, Qt::Key_Tab);
    EXPECT_EQ(goal->toPlainText(), u"Arbeitet mit im Unterricht"_s) << "no tab typed";
    EXPECT_NE(QApplication::focusWidget(), goal) << "the focus moved on";
    ASSERT_TRUE(page->hasPendingChanges());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(page->hasPendingChanges());
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    ASSERT_TRUE(query.exec(u"select FOERDERZIEL from MITARBEIT where SCHULJAHR = '2021/22-1'"_s));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), u"Arbeitet mit im Unterricht"_s);
}

// The student administration opens on the child in front and, closed, leaves that child
// in front: not the first of the list.
TEST_F(MainWindowTest, StudentAdministrationOpensOnTheCurrentStudentAndKeepsItInFront)
{
    ASSERT_TRUE(window().initialise());
    window().selectStudent();
    auto *grid = child<QTableView>(u"DBGrid1"_s);
    // Krause is the second of the list by name.
    grid->setCurrentIndex(grid->model()->index(1, StudentList::VORNAME));
    ASSERT_EQ(window().currentPair().SCHUELER_NAME, u"Krause"_s);
    QString opened;
    QTimer::singleShot(0, [&opened] {
        auto *admin = qobject_cast<StudentAdminWindow *>(QApplication::activeModalWidget());
        if (!admin)
            return;
        opened = admin->student().value(u"NAME").toString();
        admin->close();
    });
    child<QPushButton>(u"Button11"_s)->click();
    EXPECT_EQ(opened, u"Krause"_s);
    EXPECT_EQ(window().currentPair().SCHUELER_NAME, u"Krause"_s);
    EXPECT_EQ(grid->currentIndex().row(), 1);
}

// Started again, the program shows the student and page the teacher left; a student who is
// gone since leaves the first one in front.
TEST_F(MainWindowTest, TheProgramReopensAtTheStudentAndPageLeftLastTime)
{
    m_environment.placeFile = m_folder.file(u"config/zuletzt.ini"_s);
    m_session.PFAD = m_folder.path() + QDir::separator();
    m_settings.PW_ABFRAGE = QString::fromUtf16(Login::PROMPT_OFF.data(), qsizetype(Login::PROMPT_OFF.size()));
    m_settings.LEHRER1 = u"Frau Berg"_s;
    m_settings.KLASSE = u"M2"_s;
    const auto run = [this](const std::function<void()> &work) {
        m_window.reset();
        ASSERT_TRUE(window().initialise());
        ASSERT_TRUE(window().startSession());
        work();
        window().close();
    };
    run([this] {
        auto *grid = child<QTableView>(u"DBGrid1"_s);
        grid->setCurrentIndex(grid->model()->index(2, StudentList::VORNAME));
        window().subPageControl(2)->setCurrentIndex(1);
        window().pageControl()->setCurrentIndex(2);
    });
    run([this] {
        EXPECT_EQ(window().currentPair().SCHUELER_NAME, u"Schmidt"_s);
        EXPECT_EQ(window().pageControl()->currentIndex(), 2);
        EXPECT_EQ(window().subPageControl(2)->currentIndex(), 1);
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        ASSERT_TRUE(query.exec(u"update SCHUELER set ARCHIVIERT = 1 where NAME = 'Schmidt'"_s));
    });
    run([this] { EXPECT_EQ(window().currentPair().SCHUELER_NAME, u"Becker"_s); });
}

// Without a student the place of the pages says how to make the first one; with students
// but none chosen, to choose one; with one shown, the pages stand there.
TEST_F(MainWindowTest, ThePlaceOfThePagesSaysWhatToDoFirst)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    ASSERT_TRUE(query.exec(u"update SCHUELER set ARCHIVIERT = 1"_s));
    ASSERT_TRUE(window().initialise());
    window().show();
    auto *hint = child<QLabel>(u"HinweisSeiten"_s);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FALSE(window().pageControl()->isVisible());
    EXPECT_TRUE(hint->text().contains(u"Schülerverwaltung"_s)) << hint->text().toStdString();

    ASSERT_TRUE(query.exec(u"update SCHUELER set ARCHIVIERT = 0"_s));
    window().studentAdministrationClosed();
    EXPECT_FALSE(hint->isVisible());
    EXPECT_TRUE(window().pageControl()->isVisible());
}

// Alt and the marked letter of a tab brings it to the front.
TEST_F(MainWindowTest, AltAndATabsLetterShowsThatTab)
{
    ASSERT_TRUE(window().initialise());
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    window().selectStudent();
    QTest::keyClick(&window(), Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(QString(window().pageControl()->tabText(window().pageControl()->currentIndex())).remove(u'&'),
              u"Sozialverhalten"_s);
    QTest::keyClick(&window(), Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(window().pageControl()->currentIndex(), 0);
}

QString accessibleName(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

TEST_F(MainWindowTest, ControlsCarryGermanAccessibleNames)
{
    ASSERT_TRUE(window().initialise());
    const struct
    {
        QString objectName;
        QString accessible;
    } cases[] = {
        {u"DBGrid1"_s, u"Schülerliste"_s},
        {u"Button11"_s, u"Schülerverwaltung"_s},
        {u"Panel1"_s, u"Kopfzeile"_s},
        {u"Panel3"_s, u"Schule"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(accessibleName(child<QWidget>(c.objectName)), c.accessible) << c.objectName.toStdString();

    // Qt on Linux names a drop-down by its value and reaches its name through its label.
    auto *box = child<QComboBox>(u"ComboBox5"_s);
    EXPECT_EQ(box->accessibleName(), u"Schuljahr"_s);
    QAccessibleInterface *boxInterface = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(boxInterface, nullptr);
    QStringList labels;
    for (const auto &relation : boxInterface->relations(QAccessible::Label))
        labels.append(relation.first->text(QAccessible::Name));
    EXPECT_EQ(labels, QStringList {u"Schuljahr:"_s});

    // Every tab can be reached through its tab bar by its caption.
    QTabWidget *pages = window().pageControl();
    for (int tab = 0; tab < pages->count(); ++tab) {
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(pages->tabBar());
        ASSERT_NE(bar, nullptr);
        QStringList names;
        for (int i = 0; i < bar->childCount(); ++i)
            names.append(bar->child(i)->text(QAccessible::Name));
        const QString caption = QString(pages->tabText(tab)).remove(u'&');
        EXPECT_TRUE(names.contains(caption)) << caption.toStdString();

        QAccessibleInterface *subBar = QAccessible::queryAccessibleInterface(window().subPageControl(tab)->tabBar());
        ASSERT_NE(subBar, nullptr);
        QStringList subNames;
        for (int i = 0; i < subBar->childCount(); ++i)
            subNames.append(subBar->child(i)->text(QAccessible::Name));
        for (const QString &caption : expectedPages()[tab].subPages)
            EXPECT_TRUE(subNames.contains(caption)) << caption.toStdString();
    }
}

TEST(InfoWindowTest, FirstLineShowsTheCurrentVersionEachTimeItOpens)
{
    Session session;
    session.VERSIONSNUMMER = Version;
    InfoWindow info(session);
    EXPECT_EQ(info.windowTitle(), u"Info"_s);

    auto *version = info.findChild<QLabel *>(u"LabelVersion"_s);
    ASSERT_NE(version, nullptr);
    info.show();
    EXPECT_EQ(version->text(), u"Kalvio: Version 1.4.2"_s);
    EXPECT_EQ(info.size(), QSize(389, 400));
    info.hide();

    session.VERSIONSNUMMER = u"Version 2.0.1"_s;
    info.show();
    EXPECT_EQ(version->text(), u"Kalvio: Version 2.0.1"_s);
}

TEST(InfoWindowTest, EscClosesItAlsoFromTheTextBox)
{
    Session session;
    InfoWindow info(session);
    auto *text = info.findChild<QPlainTextEdit *>(u"MemoInfo"_s);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(text->toPlainText().startsWith(u"Software zur Auswertung von Förderplänen."_s));

    for (QWidget *focus : {static_cast<QWidget *>(text), static_cast<QWidget *>(&info)}) {
        info.show();
        QApplication::setActiveWindow(&info);
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(info.isVisible()) << focus->metaObject()->className();
    }
}

TEST(InfoWindowTest, ContactLinkPrefillsAGermanMail)
{
    const QUrl mail = InfoWindow::contactMailUrl();
    EXPECT_EQ(mail.scheme(), u"mailto"_s);
    EXPECT_EQ(mail.path(), u"support@kalvio.de"_s);
    const QUrlQuery query(mail);
    EXPECT_FALSE(query.queryItemValue(u"subject"_s, QUrl::FullyDecoded).isEmpty());
    EXPECT_FALSE(query.queryItemValue(u"body"_s, QUrl::FullyDecoded).isEmpty());
    // Mail programs take "+" literally, so blanks must travel as %20.
    EXPECT_FALSE(mail.toString(QUrl::FullyEncoded).contains(u'+'));
    EXPECT_FALSE(mail.toString(QUrl::FullyEncoded).contains(u' '));
    EXPECT_EQ(InfoWindow::webUrl(), QUrl(u"https://www.kalvio.de"_s));
}

} // namespace

TEST_F(MainWindowTest, DruckOnTheSupportGoalsPagePreviewsThePlanOfTheShownYear)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    // Becker is the first student by name and becomes current; compulsory schooling from
    // 2015/16 puts the current half-year 2021/22-1 on the seventh year tab.
    ASSERT_TRUE(query.exec(u"update SCHUELER set SCHULPFLICHTBEGINN = '2015/16' where NAME = 'Becker'"_s));
    ASSERT_TRUE(
        query.exec(u"insert into ZUVERLAESSIGKEIT (SCHUELER_ID, SCHULJAHR, FOERDERBEREICH, FOERDERZIEL) "
                   "select ID, '2021/22-1', 'Pünktlichkeit', 'Kommt pünktlich' from SCHUELER where NAME = 'Becker'"_s))
        << query.lastError().text().toStdString();
    QList<report::PreparedReport> previews;
    window().setPreview([&previews](const report::PreparedReport &pages) { previews.append(pages); });
    ASSERT_TRUE(window().initialise());
    window().selectStudent();
    window().pageControl()->setCurrentIndex(0);
    window().subPageControl(0)->setCurrentIndex(2);

    auto *years = child<QTabWidget>(u"PageControl5"_s);
    ASSERT_NE(years, nullptr);
    EXPECT_EQ(years->tabText(years->currentIndex()), u"2021/22"_s);
    QPushButton *druck = nullptr;
    for (QPushButton *button : years->currentWidget()->findChildren<QPushButton *>())
        if (QString(button->text()).remove(u'&') == u"Druck"_s)
            druck = button;
    ASSERT_NE(druck, nullptr);
    druck->click();

    ASSERT_EQ(previews.size(), 1);
    QStringList texts;
    for (const report::PreparedPage &page : previews.first().pages)
        for (const report::Item &item : page.items)
            if (const auto *text = std::get_if<report::TextItem>(&item))
                texts.append(text->text);
    EXPECT_TRUE(texts.contains(u"Primäre Förderziele"_s)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(u"Tom Becker 2021/22"_s)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(u"Arbeitsverhalten: Zuverlässigkeit 2021/22-1"_s)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(u"Pünktlichkeit"_s));
}
