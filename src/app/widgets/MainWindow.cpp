#include "app/widgets/MainWindow.h"

#include "app/Login.h"
#include "app/Messages.h"
#include "app/Selection.h"
#include "app/Session.h"
#include "app/StudentList.h"
#include "app/platform.h"
#include "app/widgets/DataPage.h"
#include "app/widgets/InfoWindow.h"
#include "app/widgets/PasswordDialog.h"
#include "app/widgets/ScrollBoxWheel.h"
#include "app/widgets/Printers.h"
#include "config/ErrorText.h"
#include "config/Settings.h"
#include "config/widgets/SettingsWindow.h"
#include "goals/widgets/SupportGoalsPage.h"
#include "grids/GridModel.h"
#include "grids/widgets/GridPage.h"
#include "ratings/RatingAreas.h"
#include "ratings/widgets/RatingPage.h"
#include "reports/CompositeReport.h"
#include "reports/widgets/PreviewWindow.h"
#include "reports/widgets/SupportPlanPrint.h"
#include "students/widgets/EnvironmentPage.h"
#include "students/widgets/MasterDataPage.h"
#include "students/widgets/StudentAdminWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QScreen>
#include <QSqlError>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <span>

using namespace Qt::StringLiterals;

namespace {

struct SubPage
{
    const char16_t *caption;
    const char16_t *objectName;
    const char16_t *showRoutine; // the page's show routine, run when the page becomes active
};

struct Page
{
    const char16_t *caption;
    const char16_t *objectName;
    const char16_t *subPageControlName;
    std::span<const SubPage> subPages;
};

constexpr SubPage AllgemeinPages[] = {
    {u"Stammblatt", u"TabStammblatt", u"Stammdaten_showExecute"},
    {u"Kind-Umfeld-Analyse", u"TabUmfeld", u"Umfeld_showExecute"},
    {u"Förderziele", u"TabFoerderziele", u"Foerderziele_showExecute"},
    {u"Extras", u"TabExtras", u"Beiblatt_showExecute"},
};

constexpr SubPage ArbeitsverhaltenPages[] = {
    {u"Zuverlässigkeit", u"TabZuverlaessigkeit", u"Zuverlaessigkeit_showExecute"},
    {u"Mitarbeit", u"TabMitarbeit", u"Mitarbeit_showExecute"},
    {u"Leistungsbereitschaft", u"TabLeistung", u"Leistung_showExecute"},
    {u"Frustrationstoleranz", u"TabToleranz", u"Toleranz_showExecute"},
    {u"Selbstständigkeit", u"TabSelbststaendigkeit", u"Selbststaendigkeit_showExecute"},
};

constexpr SubPage SozialverhaltenPages[] = {
    {u"Kooperationsfähigkeit", u"TabKooperation", u"Kooperation_showExecute"},
    {u"Kommunikationsfähigkeit", u"TabKommunikation", u"Kommunikation_showExecute"},
    {u"Regelverhalten", u"TabRegelverhalten", u"Regelverhalten_showExecute"},
    {u"Konfliktverhalten", u"TabKonflikt", u"Konflikt_showExecute"},
    {u"Reflexionsfähigkeit", u"TabReflexion", u"Reflexion_showExecute"},
};

constexpr SubPage EmotionalitaetPages[] = {
    {u"Emotionalität", u"TabEmotion1", u"Emotion1_showExecute"},
};

constexpr SubPage SelbstversorgungPages[] = {
    {u"Kleidung", u"TabKleidung", u"Kleidung_showExecute"},   {u"Ernährung", u"TabErnaehrung", u"Ernaehrung_showExecute"}, {u"Sexualität", u"TabSexualitaet", u"Sexualitaet_showExecute"},
    {u"Verkehr", u"TabVerkehr", u"Verkehr_showExecute"},     {u"Freizeit", u"TabFreizeit", u"Freizeit_showExecute"},    {u"Haushalt", u"TabHaushalt", u"Haushalt_showExecute"},
};

constexpr SubPage SprachePages[] = {
    {u"Phonetik I", u"TabSprache1", u"Sprache1_showExecute"},
    {u"Phonetik II", u"TabSprache2", u"Sprache2_showExecute"},
    {u"Phonetik III", u"TabSprache3", u"Sprache3_showExecute"},
    {u"Phonetik IV", u"TabSprache4", u"Sprache4_showExecute"},
    {u"Phonologie", u"TabSprache5", u"Sprache5_showExecute"},
    {u"Lexikalisch-semantische Ebene", u"TabSprache6", u"Sprache6_showExecute"},
    {u"Morphologie und Syntax", u"TabSprache7", u"Sprache7_showExecute"},
    {u"Pragmatisch-kommunikative Ebene", u"TabSprache8", u"Sprache8_showExecute"},
};

constexpr SubPage DeutschPages[] = {
    {u"RS 1-10", u"TabDeutsch10", u"Deutsch_1_10_showExecute"},      {u"Deutsch 1/2", u"TabDeutsch12", u"Deutsch_1_2_showExecute"}, {u"Deutsch 3/4", u"TabDeutsch34", u"Deutsch_3_4_showExecute"},
    {u"Deutsch 5/6", u"TabDeutsch56", u"Deutsch_5_6_showExecute"},  {u"Deutsch 7/8", u"TabDeutsch78", u"Deutsch_7_8_showExecute"}, {u"Deutsch 9/10", u"TabDeutsch910", u"Deutsch_9_10_showExecute"},
};

constexpr SubPage MathePages[] = {
    {u"ZR bis 10", u"TabMatheZR10", u"Mathe_10_showExecute"},
    {u"ZR bis 100", u"TabMatheZR100", u"Mathe_100_showExecute"},
    {u"ZR bis 1.000/1.000.000", u"TabMatheZR1000", u"Mathe_1000_showExecute"},
    {u"Unterstufe", u"TabMatheU", u"Mathe_U_showExecute"},
    {u"Mathe 5/6", u"TabMathe56", u"Mathe_56_showExecute"},
    {u"Mathe 7/8", u"TabMathe78", u"Mathe_78_showExecute"},
    {u"Mathe 9/10", u"TabMathe910", u"Mathe_910_showExecute"},
};

constexpr SubPage EnglischPages[] = {
    {u"Englisch 1/2", u"TabEnglisch1", u"Englisch_1_showExecute"}, {u"Englisch 3/4", u"TabEnglisch2", u"Englisch_2_showExecute"}, {u"Englisch 5/6", u"TabEnglisch3", u"Englisch_3_showExecute"},
    {u"Englisch 7/8", u"TabEnglisch4", u"Englisch_4_showExecute"}, {u"Englisch 9/10", u"TabEnglisch5", u"Englisch_5_showExecute"},
};

// The tabs of the page area, in their fixed order; the position is the tab index.
constexpr Page Pages[] = {
    {u"Allgemein", u"TabAllgemein", u"PageControlAllgemein", AllgemeinPages},
    {u"Arbeitsverhalten", u"TabArbeitsverhalten", u"PageControlArbeitsverhalten", ArbeitsverhaltenPages},
    {u"Sozialverhalten", u"TabSozialverhalten", u"PageControlSozialverhalten", SozialverhaltenPages},
    {u"Emotionalität", u"TabEmotionalitaet", u"PageControlEmotionalitaet", EmotionalitaetPages},
    {u"Selbstversorgung", u"TabSelbstversorgung", u"PageControlSelbstversorgung", SelbstversorgungPages},
    {u"Sprache", u"TabSprache", u"PageControlSprache", SprachePages},
    {u"Deutsch", u"TabDeutsch", u"PageControlDeutsch", DeutschPages},
    {u"Mathe", u"TabMathe", u"PageControlMathe", MathePages},
    {u"Englisch", u"TabEnglisch", u"PageControlEnglisch", EnglischPages},
};

constexpr int PANEL2_WIDTH = 313;
constexpr int GoalsSubPage = 2; // "Förderziele" on the tab "Allgemein"
constexpr int SelbstversorgungTab = 4;
constexpr int SpracheTab = 5;
constexpr int DeutschTab = 6;
constexpr int MatheTab = 7;
constexpr int EnglischTab = 8;

// Order in which the sub-page controls go back to their first page at start. Tab 3 has a
// single sub-page and so is always on it.
constexpr int FirstPageResetOrder[] = {0, 1, 2, 4, 6, 7, 5, 8};

QString text(const char16_t *utf16)
{
    return QString::fromUtf16(utf16);
}

// The page that holds the widget, or nullptr.
DataPage *pageContaining(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *page = qobject_cast<DataPage *>(w))
            return page;
    return nullptr;
}

QFont fontWithPixelSize(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

} // namespace

TFMain::Environment TFMain::systemEnvironment()
{
    return {platform::GetPathToAppdata(), Printers::count()};
}

TFMain::TFMain(
    Settings &settings, Session &session, const QSqlDatabase &database, const Environment &environment, QWidget *parent)
    : QMainWindow(parent)
    , m_settings(settings)
    , m_session(session)
    , m_environment(environment)
    , m_db(database)
    , RComposite(std::make_unique<CompositeReport>())
    , m_showPreview([this](const report::PreparedReport &pages) {
        report::PreviewWindow::showPreview(pages, m_session.PFAD, this);
    })
{
    setObjectName(u"FMain"_s);
    resize(1540, 921);

    FDQuery1 = new StudentList(database, this);
    FDQuery1->setObjectName(u"FDQuery1"_s);

    buildFrame();
    buildPages();
    buildMenu();

    FInfofenster = new TFInfofenster(m_session, this);
    PasswordDlg = new TPasswordDlg(m_settings, m_session, this);
    FSchueleruebersicht = new TFSchueleruebersicht(m_settings, m_session, m_db, this);
    // Backup and restore copy the database file only while the shared connection is closed.
    FEinstellungen = new TFEinstellungen(m_settings, m_session,
                                         {[this] { m_db.close(); },
                                          [this](QString *error) {
                                              if (m_db.open())
                                                  return true;
                                              if (error)
                                                  *error = ErrorText::explained(m_db.lastError().text());
                                              return false;
                                          }},
                                         this);
    FEinstellungen->dialogs().endProgram = [this] {
        close();
        QCoreApplication::quit();
    };
    m_scrollBoxWheel = new ScrollBoxWheel(this);

    setPage(0, 0, new MasterDataPage(m_settings, m_session, m_db));
    setPage(0, 1, new EnvironmentPage(m_settings, m_session, m_db));
    installGridPages();
    installRatingPages();
    installGoalsPage();
    connect(this, &TFMain::supportPlanPrintRequested, this, &TFMain::printSupportPlan);

    connect(ComboBox5, &QComboBox::activated, this, &TFMain::schoolYearChosen);
    connect(Button3, &QPushButton::clicked, this, &TFMain::selectStudent);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFMain::subPageChanged);
    for (int tab = 0; tab < m_subPageControls.size(); ++tab)
        connect(m_subPageControls.at(tab), &QTabWidget::currentChanged, this, [this, tab] { subPageChanged(tab); });
    // Leaving a page saves its pending edit: the focus moving out of it to another place of
    // this window is what leaving means (not a box or dialog it will come back from).
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (DataPage::focusMovesWithin(this, now))
            leavePagesOutside(now);
    });
}

TFMain::~TFMain()
{
    // Destroying the children moves the focus; the pages must not be asked to save then.
    disconnect(m_focusConnection);
}

void TFMain::buildFrame()
{
    auto *central = new QWidget(this);
    auto *frameLayout = new QVBoxLayout(central);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);

    Panel1 = new QLabel(central);
    Panel1->setObjectName(u"Panel1"_s);
    Panel1->setFixedHeight(58);
    Panel1->setFont(fontWithPixelSize(Panel1->font(), 48));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setAccessibleName(u"Kopfzeile"_s);
    frameLayout->addWidget(Panel1);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    frameLayout->addLayout(middle, 1);

    Panel2 = new QWidget(central);
    Panel2->setObjectName(u"Panel2"_s);
    Panel2->setFixedWidth(PANEL2_WIDTH);
    auto *leftLayout = new QVBoxLayout(Panel2);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    middle->addWidget(Panel2);

    Panel303 = new QWidget(Panel2);
    Panel303->setObjectName(u"Panel303"_s);
    Panel303->setFixedHeight(89);
    auto *selectionLayout = new QVBoxLayout(Panel303);
    Button11 = new QPushButton(u"Schülerverwaltung"_s, Panel303);
    Button11->setObjectName(u"Button11"_s);
    Button11->setAccessibleName(u"Schülerverwaltung"_s);
    connect(Button11, &QPushButton::clicked, this, &TFMain::openStudentAdministration);
    selectionLayout->addWidget(Button11);
    auto *yearRow = new QHBoxLayout;
    auto *yearLabel = new QLabel(u"Schuljahr:"_s, Panel303);
    yearLabel->setObjectName(u"Label1"_s);
    ComboBox5 = new QComboBox(Panel303);
    ComboBox5->setObjectName(u"ComboBox5"_s);
    ComboBox5->setEditable(false);
    ComboBox5->setFont(fontWithPixelSize(ComboBox5->font(), 16));
    ComboBox5->addItems(Selection::schoolYears());
    ComboBox5->setAccessibleName(u"Schuljahr"_s);
    yearLabel->setBuddy(ComboBox5);
    yearRow->addWidget(yearLabel);
    yearRow->addWidget(ComboBox5, 1);
    selectionLayout->addLayout(yearRow);
    leftLayout->addWidget(Panel303);

    // Narrows the list as the user types; Escape empties it.
    m_filter = new QLineEdit(Panel2);
    m_filter->setObjectName(u"Schuelerfilter"_s);
    m_filter->setAccessibleName(u"Schüler suchen"_s);
    m_filter->setPlaceholderText(u"Suchen: Vorname, Name, Klasse"_s);
    m_filter->setToolTip(u"Schüler suchen (Strg+F); Esc leert das Feld"_s);
    m_filter->setClearButtonEnabled(true);
    m_filter->installEventFilter(this);
    connect(m_filter, &QLineEdit::textChanged, this, &TFMain::applyFilter);
    leftLayout->addWidget(m_filter);

    DBGrid1 = new QTableView(Panel2);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setAccessibleName(u"Schülerliste"_s);
    DBGrid1->setModel(FDQuery1);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, FDQuery1, &StudentList::sortBy);
    FDQuery1->setHeaderData(StudentList::VORNAME, Qt::Horizontal, u"Vorname"_s);
    FDQuery1->setHeaderData(StudentList::NAME, Qt::Horizontal, u"Name"_s);
    FDQuery1->setHeaderData(StudentList::GEBURTSDATUM, Qt::Horizontal, u"Geburtsdatum"_s);
    for (int column : {StudentList::ID, StudentList::GESCHLECHT, StudentList::SCHULPFLICHTBEGINN,
                       StudentList::FOERDERSCHWERPUNKT})
        DBGrid1->setColumnHidden(column, true);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFMain::showCurrentId);
    // Reading or sorting the list again puts other students in the rows: the filter follows.
    connect(FDQuery1, &QAbstractItemModel::modelReset, this, [this] { applyFilter(m_filter->text()); });
    connect(FDQuery1, &QAbstractItemModel::layoutChanged, this, [this] { applyFilter(m_filter->text()); });
    leftLayout->addWidget(DBGrid1, 1);

    // Both carry the student selection, which runs when the ID of the current row changes.
    Button3 = new QPushButton(u"Schüler anzeigen"_s, Panel2);
    Button3->setObjectName(u"Button3"_s);
    Button3->setAccessibleName(u"Schüler anzeigen"_s);
    Button3->hide();
    leftLayout->addWidget(Button3);
    DBEdit7 = new QLineEdit(Panel2);
    DBEdit7->setObjectName(u"DBEdit7"_s);
    DBEdit7->setReadOnly(true);
    DBEdit7->setAccessibleName(u"ID"_s);
    DBEdit7->hide();
    leftLayout->addWidget(DBEdit7);

    // A hidden page area leaves its place empty, so the frame does not jump when it appears.
    auto *pageArea = new QWidget(central);
    auto *pageLayout = new QVBoxLayout(pageArea);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(pageArea);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->setAccessibleName(u"Seiten"_s);
    pageLayout->addWidget(PageControl1);
    middle->addWidget(pageArea, 1);

    Panel3 = new QLabel(central);
    Panel3->setObjectName(u"Panel3"_s);
    Panel3->setFixedHeight(41);
    Panel3->setFont(fontWithPixelSize(Panel3->font(), 16));
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->setFrameShape(QFrame::Panel);
    Panel3->setFrameShadow(QFrame::Raised);
    Panel3->setAccessibleName(u"Schule"_s);
    frameLayout->addWidget(Panel3);

    setCentralWidget(central);
}

void TFMain::buildPages()
{
    for (const Page &page : Pages) {
        auto *tab = new QWidget(PageControl1);
        tab->setObjectName(text(page.objectName));
        tab->setAccessibleName(text(page.caption));
        auto *tabLayout = new QVBoxLayout(tab);
        tabLayout->setContentsMargins(0, 0, 0, 0);

        auto *subPageControl = new QTabWidget(tab);
        subPageControl->setObjectName(text(page.subPageControlName));
        subPageControl->setAccessibleName(text(page.caption));
        tabLayout->addWidget(subPageControl);
        m_subPageControls.append(subPageControl);
        m_pages.append(QList<DataPage *>(page.subPages.size(), nullptr));
        m_pageFactories.append(QList<std::function<DataPage *()>>(page.subPages.size()));

        for (const SubPage &subPage : page.subPages) {
            auto *sheet = new QWidget(subPageControl);
            sheet->setObjectName(text(subPage.objectName));
            sheet->setAccessibleName(text(subPage.caption));
            auto *sheetLayout = new QVBoxLayout(sheet);
            sheetLayout->setContentsMargins(0, 0, 0, 0);
            // The page's own content comes with the Part of the program that edits it.
            auto *content = new QWidget(sheet);
            content->setObjectName(text(subPage.objectName) + u"Inhalt"_s);
            sheetLayout->addWidget(content);
            subPageControl->addTab(sheet, text(subPage.caption));
        }
        PageControl1->addTab(tab, text(page.caption));
    }
}

void TFMain::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(u"MainMenu1"_s);
    QMenu *menu = bar->addMenu(u"&Verwaltung"_s);
    menu->setObjectName(u"Verwaltung1"_s);

    // The items with their mnemonics and the keys of the frequent ones.
    struct Item
    {
        const char16_t *caption;
        const char16_t *objectName;
        QKeySequence keys;
        void (TFMain::*slot)();
    };
    const Item items[] = {
        { u"&Schülerverwaltung", u"Schuelerverwaltung1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
            &TFMain::openStudentAdministration },
        { u"&Einstellungen", u"Einstellungen1", QKeySequence(Qt::CTRL | Qt::Key_Comma), &TFMain::openSettings },
        { u"&Info", u"Info1", QKeySequence(Qt::Key_F1), &TFMain::showInfo },
        { u"&Beenden", u"Beenden1", QKeySequence(Qt::CTRL | Qt::Key_Q), &TFMain::closeWindow },
    };
    for (const Item &item : items) {
        QAction *action = menu->addAction(text(item.caption));
        action->setObjectName(text(item.objectName));
        action->setShortcut(item.keys);
        connect(action, &QAction::triggered, this, item.slot);
    }

    // The print preview of the page in front, as its button "Druck" gives it.
    auto *preview = new QAction(u"Druckvorschau der Seite"_s, this);
    preview->setObjectName(u"DruckvorschauSeite"_s);
    preview->setShortcut(QKeySequence::Print);
    connect(preview, &QAction::triggered, this, &TFMain::printCurrentPage);
    addAction(preview);

    // The student filter, from anywhere in the window.
    auto *find = new QAction(u"Schüler suchen"_s, this);
    find->setObjectName(u"SchuelerSuchen"_s);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, [this] {
        m_filter->setFocus(Qt::ShortcutFocusReason);
        m_filter->selectAll();
    });
    addAction(find);
}

void TFMain::closeWindow() { close(); }

QPushButton *TFMain::currentPrintButton() const
{
    if (PageControl1->isHidden())
        return nullptr;
    const QTabWidget *subPages = m_subPageControls.value(PageControl1->currentIndex(), nullptr);
    QWidget *sheet = subPages ? subPages->currentWidget() : nullptr;
    if (!sheet)
        return nullptr;
    for (QPushButton *button : sheet->findChildren<QPushButton *>())
        if (button->text() == u"Druck"_s && button->isVisibleTo(sheet) && button->isEnabled())
            return button;
    return nullptr;
}

void TFMain::printCurrentPage()
{
    if (QPushButton *button = currentPrintButton())
        button->click();
}

QTabWidget *TFMain::subPageControl(int tab) const
{
    return m_subPageControls.value(tab, nullptr);
}

void TFMain::setBannerText(const QString &text)
{
    Panel1->setText(text);
    // The accessible name says what the line is; its content is read as the description.
    Panel1->setAccessibleDescription(text);
}

void TFMain::showInfo()
{
    FInfofenster->exec();
}

void TFMain::openStudentAdministration()
{
    FSchueleruebersicht->exec();
    studentAdministrationClosed();
}

bool TFMain::runSettingsWindow()
{
    emit settingsRequested();
    FEinstellungen->exec();
    return !FEinstellungen->programEnding();
}

void TFMain::openSettings()
{
    if (runSettingsWindow())
        selectStudent();
}

bool TFMain::startSession()
{
    if (!Login::promptSwitchedOff(m_settings) && !PasswordDlg->login())
        return false;
    if (m_session.PW_AENDERN) {
        Messages::information(text(Login::CHANGE_DEFAULT_PASSWORD_MESSAGE.data()));
        if (!runSettingsWindow())
            return false;
    }
    if (m_settings.LEHRER1.isEmpty() || m_settings.KLASSE.isEmpty()) {
        Messages::information(u"Bitte Lehrer/Klasse hinterlegen!"_s);
        if (!runSettingsWindow())
            return false;
    }
    selectStudent();
    return true;
}

bool TFMain::initialise()
{
    m_session.PW_AENDERN = false;

    if (!checkAppDataWritable())
        return false;

    QString error;
    switch (Login::defaultPasswordRule(m_settings, m_db, &error)) {
    case Login::DefaultPasswordRule::None:
        break;
    case Login::DefaultPasswordRule::ChangeRequired:
        m_session.PW_AENDERN = true;
        break;
    case Login::DefaultPasswordRule::Refused:
        Messages::error(error.isEmpty() ? text(Login::PASSWORD_UNREADABLE_MESSAGE.data()) : error);
        return false;
    }

    ComboBox5->setCurrentIndex(0);
    setWindowTitle(u"Kalvio ("_s + m_session.VERSIONSNUMMER + u')');

    FDQuery1->sortBy(StudentList::NAME);
    // Opening makes the first student current; the student selection this starts comes
    // with the selection and navigation of the frame.
    if (!openStudentList())
        return false;

    setBannerText(QString());
    Panel3->setText(m_settings.SCHULE);
    Panel3->setAccessibleDescription(m_settings.SCHULE);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_session.fSkalierung = screen->logicalDotsPerInch() / 96.0;

    ComboBox5->setCurrentIndex(ComboBox5->findText(m_settings.SCHULJAHR_SYSTEM));

    // Hiding the value marks of the rating charts comes with the charts.

    PageControl1->hide();
    for (int tab : FirstPageResetOrder)
        m_subPageControls[tab]->setCurrentIndex(0);
    PageControl1->setCurrentIndex(0);

    DBGrid1->setColumnHidden(StudentList::KLASSE, !m_settings.KLASSENUNTERSCHEIDUNG);
    fitListColumns();

    PageControl1->setTabVisible(SelbstversorgungTab, m_settings.SELBSTVERSORGUNG_ANZEIGEN);
    PageControl1->setTabVisible(EnglischTab, m_settings.ENGLISCH_Anzeigen);

    if (!QFileInfo(m_settings.LOGO).isFile()) {
        Messages::information(u"Das Logo für den Ausdruck ist nicht vorhanden("_s + m_settings.LOGO
                              + u"), bitte unter Einstellungen hinterlegen"_s);
        // Only for this run: the settings file keeps its value until it is written again.
        m_settings.LOGO.clear();
    }

    if (m_settings.IPRINTER > m_environment.printerCount - 1) {
        Messages::information(
            u"Der ausgewählte Drucker steht nicht mehr zur Verfügung, bitte unter Einstellungen auswählen"_s);
        m_settings.IPRINTER = 0;
    }
    return true;
}

bool TFMain::checkAppDataWritable()
{
    // Always the common data folder, even when the data themselves live in the program folder.
    const QString appData = platform::withSeparator(m_environment.appDataFolder);
    const QString folder = appData + u"Kalvio"_s;
    // A failure here shows up as a failure to create the probe file below.
    QDir().mkpath(folder);
    QFile probe(folder + platform::separator() + u"tmp_Datei.txt"_s);
    if (!probe.open(QIODevice::WriteOnly)) {
        Messages::error(u"Problem: Auf "_s + appData + u"Kalvio kann nicht geschrieben werden!"_s);
        return false;
    }
    probe.close();
    probe.remove();
    return true;
}

bool TFMain::openStudentList()
{
    QString error;
    if (!FDQuery1->refresh(&error)) {
        Messages::error(error);
        return false;
    }
    fitListColumns();
    // The first student the list shows (the filter may hide some) becomes current.
    const int first = firstShownRow();
    if (first >= 0)
        DBGrid1->setCurrentIndex(FDQuery1->index(first, StudentList::VORNAME));
    else
        showCurrentId();
    return true;
}

int TFMain::firstShownRow() const
{
    for (int row = 0; row < FDQuery1->rowCount(); ++row)
        if (!DBGrid1->isRowHidden(row))
            return row;
    return -1;
}

void TFMain::fitListColumns()
{
    // The drawn widths, widened where a title or a value would be cut; the panel grows
    // with them so that the list needs no sideways scrolling.
    const std::pair<int, int> drawn[] = { { StudentList::VORNAME, 77 }, { StudentList::NAME, 74 },
        { StudentList::GEBURTSDATUM, 78 }, { StudentList::KLASSE, 0 } };
    int total = 0;
    for (const auto &[column, width] : drawn) {
        DBGrid1->resizeColumnToContents(column);
        const int fitted
            = std::max({ width, DBGrid1->columnWidth(column), DBGrid1->horizontalHeader()->sectionSizeHint(column) });
        DBGrid1->setColumnWidth(column, fitted);
        if (!DBGrid1->isColumnHidden(column))
            total += fitted;
    }
    const int chrome = 2 * DBGrid1->frameWidth() + DBGrid1->verticalScrollBar()->sizeHint().width();
    Panel2->setFixedWidth(std::max(PANEL2_WIDTH, total + chrome));
}

void TFMain::applyFilter(const QString &filter)
{
    for (int row = 0; row < FDQuery1->rowCount(); ++row)
        DBGrid1->setRowHidden(row, !FDQuery1->matches(row, filter));
    // The current student stays current while it matches; otherwise the first match
    // becomes current, which selects it like a click would.
    const QModelIndex current = DBGrid1->currentIndex();
    if (current.isValid() && !DBGrid1->isRowHidden(current.row()))
        return;
    const int first = firstShownRow();
    if (first >= 0)
        DBGrid1->setCurrentIndex(FDQuery1->index(first, StudentList::VORNAME));
}

bool TFMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_filter && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && !m_filter->text().isEmpty()) {
        m_filter->clear();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFMain::showCurrentId()
{
    const QModelIndex current = DBGrid1->currentIndex();
    const QString id = current.isValid() ? QString::number(FDQuery1->idAt(current.row())) : QString();
    if (id == DBEdit7->text())
        return;
    DBEdit7->setText(id);
    // A new current student is a new selection.
    selectStudent();
}

void TFMain::setPage(int tab, int subPage, DataPage *page)
{
    QWidget *sheet = m_subPageControls.at(tab)->widget(subPage);
    if (QWidget *placeholder = sheet->findChild<QWidget *>(sheet->objectName() + u"Inhalt"_s))
        delete placeholder;
    delete m_pages[tab][subPage];
    page->setParent(sheet);
    sheet->layout()->addWidget(page);
    m_pages[tab][subPage] = page;
}

void TFMain::installGridPages()
{
    // The grids of a family fill its tab's sub-pages in the order of the grid table.
    const auto tabOf = [](GridFamily family) {
        switch (family) {
        case GridFamily::Sprache: return SpracheTab;
        case GridFamily::Deutsch: return DeutschTab;
        case GridFamily::Mathe: return MatheTab;
        case GridFamily::Englisch: return EnglischTab;
        }
        return DeutschTab;
    };
    for (const GridMember &member : GRIDS)
        setPageFactory(tabOf(member.family), GridModel::indexInFamily(member), [this, &member] {
            return new GridPage(m_settings, m_session, m_db, member, m_scrollBoxWheel, &m_gridCellPool);
        });
}

void TFMain::installRatingPages()
{
    // Each area goes to the top-level page it names, in the order of the area table.
    QList<int> nextSubPage(std::size(Pages), 0);
    for (const RatingAreas::RatingArea &area : RatingAreas::AREAS) {
        const QString pageCaption = QString::fromUtf16(area.page.data(), qsizetype(area.page.size()));
        for (int tab = 0; tab < int(std::size(Pages)); ++tab) {
            if (text(Pages[tab].caption) != pageCaption)
                continue;
            setPageFactory(tab, nextSubPage[tab]++, [this, &area] {
                return new RatingPage(m_settings, m_session, m_db, area, m_chartLabels, m_scrollBoxWheel);
            });
            break;
        }
    }
}

void TFMain::installGoalsPage()
{
    setPageFactory(0, GoalsSubPage, [this] {
        auto *goals = new SupportGoalsPage(m_settings, m_session, m_db);
        connect(goals, &SupportGoalsPage::printRequested, this, &TFMain::supportPlanPrintRequested);
        return goals;
    });
}

report::PrintContext TFMain::printContext()
{
    return report::PrintContext{m_db, m_settings, m_session, *RComposite, m_showPreview};
}

void TFMain::printSupportPlan()
{
    report::PrintContext context = printContext();
    report::drucke_Foerderziele(context, true, false);
}

void TFMain::setPageFactory(int tab, int subPage, std::function<DataPage *()> factory)
{
    m_pageFactories[tab][subPage] = std::move(factory);
}

DataPage *TFMain::page(int tab, int subPage)
{
    if (tab < 0 || tab >= m_pages.size() || subPage < 0 || subPage >= m_pages.at(tab).size())
        return nullptr;
    if (!m_pages.at(tab).at(subPage) && m_pageFactories.at(tab).at(subPage))
        setPage(tab, subPage, m_pageFactories.at(tab).at(subPage)());
    return m_pages.at(tab).at(subPage);
}

void TFMain::leavePagesOutside(QWidget *focus)
{
    // A leave's question or error box moves the focus; that must not start another leave.
    if (m_leaving)
        return;
    const QScopedValueRollback<bool> leaving(m_leaving, true);
    DataPage *target = pageContaining(focus);
    if (target)
        target->enterPage();
    for (const QList<DataPage *> &pages : std::as_const(m_pages))
        for (DataPage *page : pages)
            if (page && page != target)
                page->leave();
}

void TFMain::leaveAllPages() { leavePagesOutside(nullptr); }

void TFMain::schoolYearChosen(int index)
{
    // The chosen half-year is stored before anything is loaded for it.
    m_settings.SCHULJAHR_SYSTEM = ComboBox5->itemText(index);
    QString error;
    if (!schreibeconfig(m_settings, m_session.PFAD, &error))
        Messages::error(error);
    selectStudent();
}

void TFMain::selectStudent()
{
    const QModelIndex current = DBGrid1->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    const QString vorname = row >= 0 ? FDQuery1->value(row, StudentList::VORNAME).toString() : QString();
    if (ComboBox5->currentIndex() < 0 || vorname.isEmpty()) {
        if (FDQuery1->rowCount() > 0)
            Messages::information(u"Bitte Schüler und Schuljahr auswählen"_s);
        return;
    }

    // Edits belong to the pair they were made for: save them before the pair changes.
    leavePagesOutside(nullptr);

    PageControl1->show();
    PageControl1->setEnabled(true);
    m_session.SCHULJAHR = ComboBox5->currentText();
    m_session.SCHUELER_ID = FDQuery1->idAt(row);
    m_session.SCHUELER_VORNAME = vorname;
    m_session.SCHUELER_NAME = FDQuery1->value(row, StudentList::NAME).toString();

    // The master data of the pair exist before any page is shown.
    DataPage *masterData = page(0, 0);
    const bool masterDataActive = PageControl1->currentIndex() == 0 && m_subPageControls.at(0)->currentIndex() == 0;
    if (masterData && !masterDataActive)
        masterData->showPage();

    m_session.SCHUELER_SPRACHE =
        Selection::hasSpeechSupport(FDQuery1->value(row, StudentList::FOERDERSCHWERPUNKT).toString());
    PageControl1->setTabVisible(SpracheTab, m_session.SCHUELER_SPRACHE);

    setBannerText(Selection::bannerText(FDQuery1->value(row, StudentList::GESCHLECHT).toString(), vorname,
                                        m_session.SCHUELER_NAME, m_session.SCHULJAHR));
    subPageChanged(PageControl1->currentIndex());
}

// A change of the top page and of a sub-page both end here: the active sub-page of the
// active top page is shown. The grid pages (tabs 5 to 8) rebuild their cells when shown.
void TFMain::subPageChanged(int tab)
{
    if (PageControl1->isHidden() || PageControl1->currentIndex() != tab)
        return;
    if (tab == EnglischTab && !m_settings.ENGLISCH_Anzeigen)
        return;
    const int sub = m_subPageControls.at(tab)->currentIndex();
    if (sub < 0)
        return;
    DataPage *shown = page(tab, sub);
    // Only one grid is built at a time: the grid shown before gives up its cells.
    if (auto *grid = qobject_cast<GridPage *>(shown)) {
        if (m_builtGrid && m_builtGrid != grid)
            m_builtGrid->loesche_RiArray();
        m_builtGrid = grid;
    }
    if (shown)
        shown->showPage();
    emit pageShown(text(Pages[tab].subPages[sub].showRoutine));
}

void TFMain::studentAdministrationClosed()
{
    if (openStudentList())
        selectStudent();
}
