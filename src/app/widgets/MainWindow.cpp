#include "app/widgets/MainWindow.h"

#include "app/Selection.h"
#include "app/StudentList.h"
#include "app/widgets/HelpWindow.h"
#include "app/widgets/InfoWindow.h"
#include "app/widgets/PageRegistry.h"
#include "app/widgets/PasswordDialog.h"
#include "base/DatabaseFailure.h"
#include "base/Login.h"
#include "base/Messages.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "base/platform.h"
#include "config/widgets/SettingsWindow.h"
#include "data/Record.h"
#include "reports/CompositeReport.h"
#include "reports/widgets/FormOutput.h"
#include "reports/widgets/PreviewWindow.h"
#include "students/MasterData.h"
#include "students/StudentPair.h"
#include "students/widgets/StudentAdminWindow.h"
#include "widgets/CurrentSelection.h"
#include "widgets/DataPage.h"
#include "widgets/Mnemonics.h"
#include "widgets/Printers.h"
#include "widgets/ScrollBoxWheel.h"

#include <QApplication>
#include <QCloseEvent>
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
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSqlError>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int PANEL2_WIDTH = 313;

// Order in which the sub-page controls go back to their first page at start. Emotionalität
// has a single sub-page and so is always on it.
constexpr MainTab FirstPageResetOrder[] = {MainTab::Allgemein,       MainTab::Arbeitsverhalten,
                                           MainTab::Sozialverhalten, MainTab::Selbstversorgung,
                                           MainTab::Deutsch,         MainTab::Mathe,
                                           MainTab::Sprache,         MainTab::Englisch};

QString text(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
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

MainWindow::Environment MainWindow::systemEnvironment()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return {platform::GetPathToAppdata(), Printers::count(),
            config.isEmpty() ? QString() : config + u"/Kalvio/zuletzt.ini"_s};
}

MainWindow::MainWindow(Settings &settings, Session &session, const QSqlDatabase &database,
                       const Environment &environment, QWidget *parent)
    : QMainWindow(parent)
    , m_settings(settings)
    , m_session(session)
    , m_environment(environment)
    , m_db(database)
    , m_selection(new CurrentSelection(this))
    , m_composite(std::make_unique<CompositeReport>())
    , m_showPreview([this](const report::PreparedReport &pages) {
        report::PreviewWindow::showPreview(pages, m_session.PFAD, this);
    })
{
    setObjectName(u"FMain"_s);
    resize(1540, 921);

    m_students = new StudentList(database, this);
    m_students->setObjectName(u"FDQuery1"_s);

    buildFrame();
    buildPages();
    buildMenu();

    m_infoWindow = new InfoWindow(m_session, this);
    m_helpWindow = new HelpWindow(m_session, this);
    m_passwordDialog = new PasswordDialog(m_settings, m_session, this);
    m_adminWindow = new StudentAdminWindow(m_settings, m_session, m_db, this);
    // Backup and restore copy the database file only while the shared connection is closed.
    m_settingsWindow = new SettingsWindow(m_settings, m_session,
                                          {[this] { m_db.close(); },
                                           [this] {
                                               if (m_db.open())
                                                   return Outcome<>();
                                               return databaseFailure(m_db.lastError());
                                           }},
                                          this);
    m_settingsWindow->dialogs().endProgram = [this] {
        close();
        QCoreApplication::quit();
    };
    m_scrollBoxWheel = new ScrollBoxWheel(this);

    connect(m_schoolYear, &QComboBox::activated, this, &MainWindow::schoolYearChosen);
    connect(m_pageArea, &QTabWidget::currentChanged, this, &MainWindow::subPageChanged);
    for (int tab = 0; tab < m_subPageControls.size(); ++tab)
        connect(m_subPageControls.at(tab), &QTabWidget::currentChanged, this, [this, tab] { subPageChanged(tab); });
    // Leaving a page saves its pending edit: the focus moving out of it to another place of
    // this window is what leaving means (not a box or dialog it will come back from).
    // A desktop's logout asks the program to save before it ends: nobody may be there to
    // answer, so the edits are saved as a signal's end saves them.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { saveAllPages(); });
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (DataPage::focusMovesWithin(this, old, now))
            leavePagesOutside(now);
    });
}

MainWindow::~MainWindow()
{
    // Destroying the children moves the focus; the pages must not be asked to save then.
    disconnect(m_focusConnection);
}

void MainWindow::buildFrame()
{
    auto *central = new QWidget(this);
    auto *frameLayout = new QVBoxLayout(central);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);

    m_banner = new QLabel(central);
    m_banner->setObjectName(u"Panel1"_s);
    m_banner->setFixedHeight(58);
    m_banner->setFont(fontWithPixelSize(m_banner->font(), 48));
    m_banner->setAlignment(Qt::AlignCenter);
    m_banner->setFrameShape(QFrame::Panel);
    m_banner->setFrameShadow(QFrame::Raised);
    m_banner->setAccessibleName(u"Kopfzeile"_s);
    frameLayout->addWidget(m_banner);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    frameLayout->addLayout(middle, 1);

    m_listPanel = new QWidget(central);
    m_listPanel->setObjectName(u"Panel2"_s);
    m_listPanel->setFixedWidth(PANEL2_WIDTH);
    auto *leftLayout = new QVBoxLayout(m_listPanel);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    middle->addWidget(m_listPanel);

    m_adminPanel = new QWidget(m_listPanel);
    m_adminPanel->setObjectName(u"Panel303"_s);
    m_adminPanel->setFixedHeight(89);
    auto *selectionLayout = new QVBoxLayout(m_adminPanel);
    m_adminButton = new QPushButton(u"Schülerverwaltung"_s, m_adminPanel);
    m_adminButton->setObjectName(u"Button11"_s);
    m_adminButton->setAccessibleName(u"Schülerverwaltung"_s);
    connect(m_adminButton, &QPushButton::clicked, this, &MainWindow::openStudentAdministration);
    selectionLayout->addWidget(m_adminButton);
    auto *yearRow = new QHBoxLayout;
    auto *yearLabel = new QLabel(u"Schuljahr:"_s, m_adminPanel);
    yearLabel->setObjectName(u"Label1"_s);
    m_schoolYear = new QComboBox(m_adminPanel);
    m_schoolYear->setObjectName(u"ComboBox5"_s);
    m_schoolYear->setEditable(false);
    m_schoolYear->setFont(fontWithPixelSize(m_schoolYear->font(), 16));
    m_schoolYear->addItems(Selection::schoolYears(m_session.startedAt.date()));
    m_schoolYear->setAccessibleName(u"Schuljahr"_s);
    yearLabel->setBuddy(m_schoolYear);
    yearRow->addWidget(yearLabel);
    yearRow->addWidget(m_schoolYear, 1);
    selectionLayout->addLayout(yearRow);
    leftLayout->addWidget(m_adminPanel);

    // Narrows the list as the user types; Escape empties it.
    m_filter = new QLineEdit(m_listPanel);
    m_filter->setObjectName(u"Schuelerfilter"_s);
    m_filter->setAccessibleName(u"Schüler suchen"_s);
    m_filter->setPlaceholderText(u"Suchen: Vorname, Name, Klasse"_s);
    m_filter->setToolTip(u"Schüler suchen (Strg+F); Esc leert das Feld"_s);
    m_filter->setClearButtonEnabled(true);
    m_filter->installEventFilter(this);
    connect(m_filter, &QLineEdit::textChanged, this, &MainWindow::applyFilter);
    leftLayout->addWidget(m_filter);

    m_studentGrid = new QTableView(m_listPanel);
    m_studentGrid->setObjectName(u"DBGrid1"_s);
    m_studentGrid->setAccessibleName(u"Schülerliste"_s);
    m_studentGrid->setModel(m_students);
    m_studentGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_studentGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_studentGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_studentGrid->verticalHeader()->hide();
    m_studentGrid->horizontalHeader()->setSectionsClickable(true);
    connect(m_studentGrid->horizontalHeader(), &QHeaderView::sectionClicked, m_students, &StudentList::sortBy);
    m_students->setHeaderData(StudentList::VORNAME, Qt::Horizontal, u"Vorname"_s);
    m_students->setHeaderData(StudentList::NAME, Qt::Horizontal, u"Name"_s);
    m_students->setHeaderData(StudentList::GEBURTSDATUM, Qt::Horizontal, u"Geburtsdatum"_s);
    for (int column :
         {StudentList::ID, StudentList::GESCHLECHT, StudentList::SCHULPFLICHTBEGINN, StudentList::FOERDERSCHWERPUNKT})
        m_studentGrid->setColumnHidden(column, true);
    connect(m_studentGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &MainWindow::showCurrentId);
    // Reading or sorting the list again puts other students in the rows: the filter follows.
    connect(m_students, &QAbstractItemModel::modelReset, this, [this] { applyFilter(m_filter->text()); });
    connect(m_students, &QAbstractItemModel::layoutChanged, this, [this] { applyFilter(m_filter->text()); });
    leftLayout->addWidget(m_studentGrid, 1);

    // Both carry the student selection, which runs when the ID of the current row changes.

    // A hidden page area leaves its place empty, so the frame does not jump when it appears.
    auto *pageArea = new QWidget(central);
    auto *pageLayout = new QVBoxLayout(pageArea);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_pageArea = new QTabWidget(pageArea);
    m_pageArea->setObjectName(u"PageControl1"_s);
    m_pageArea->setAccessibleName(u"Seiten"_s);
    pageLayout->addWidget(m_pageArea);
    // In the place of the pages while no student is shown: what to do first.
    m_emptyHint = new QLabel(pageArea);
    m_emptyHint->setObjectName(u"HinweisSeiten"_s);
    m_emptyHint->setAccessibleName(u"Hinweis"_s);
    m_emptyHint->setWordWrap(true);
    m_emptyHint->setAlignment(Qt::AlignCenter);
    m_emptyHint->setMargin(40);
    m_emptyHint->hide();
    pageLayout->addWidget(m_emptyHint);
    middle->addWidget(pageArea, 1);

    m_schoolLine = new QLabel(central);
    m_schoolLine->setObjectName(u"Panel3"_s);
    m_schoolLine->setFixedHeight(41);
    m_schoolLine->setFont(fontWithPixelSize(m_schoolLine->font(), 16));
    m_schoolLine->setAlignment(Qt::AlignCenter);
    m_schoolLine->setFrameShape(QFrame::Panel);
    m_schoolLine->setFrameShadow(QFrame::Raised);
    m_schoolLine->setAccessibleName(u"Schule"_s);
    frameLayout->addWidget(m_schoolLine);

    setCentralWidget(central);
}

void MainWindow::buildPages()
{
    for (int t = 0; t < MAIN_TAB_COUNT; ++t) {
        const PageRegistry::Tab &page = PageRegistry::TABS[size_t(t)];
        auto *tab = new QWidget(m_pageArea);
        tab->setObjectName(text(page.objectName));
        tab->setAccessibleName(text(page.caption));
        auto *tabLayout = new QVBoxLayout(tab);
        tabLayout->setContentsMargins(0, 0, 0, 0);

        auto *subPageControl = new QTabWidget(tab);
        subPageControl->setObjectName(text(page.subPageControlName));
        subPageControl->setAccessibleName(text(page.caption));
        tabLayout->addWidget(subPageControl);
        m_subPageControls.append(subPageControl);
        const int subPages = PageRegistry::subPageCount(MainTab(t));
        m_pages.append(QList<DataPage *>(subPages, nullptr));
        m_entries.append(QList<const PageRegistry::Entry *>(subPages, nullptr));
        m_pageArea->addTab(tab, Mnemonics::marked(text(page.caption)));
    }

    // The entries come in the order of their places, so each sub-page is added at its place.
    for (const PageRegistry::Entry &entry : PageRegistry::entries()) {
        QTabWidget *subPageControl = m_subPageControls.at(entry.place.tabIndex());
        Q_ASSERT(subPageControl->count() == entry.place.subTab);
        m_entries[entry.place.tabIndex()][entry.place.subTab] = &entry;
        auto *sheet = new QWidget(subPageControl);
        sheet->setObjectName(entry.sheetName);
        sheet->setAccessibleName(entry.caption);
        auto *sheetLayout = new QVBoxLayout(sheet);
        sheetLayout->setContentsMargins(0, 0, 0, 0);
        // Holds the sub-page's place until its page is made.
        auto *content = new QWidget(sheet);
        content->setObjectName(entry.sheetName + u"Inhalt"_s);
        sheetLayout->addWidget(content);
        subPageControl->addTab(sheet, entry.caption);
    }
}

void MainWindow::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(u"MainMenu1"_s);
    // The menus, their items with their mnemonics and the keys of the frequent ones.
    struct Item
    {
        const char16_t *menu;
        const char16_t *caption;
        const char16_t *objectName;
        QKeySequence keys;
        void (MainWindow::*slot)();
    };
    const Item items[] = {
        {u"Verwaltung1", u"&Schülerverwaltung", u"Schuelerverwaltung1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
         &MainWindow::openStudentAdministration},
        {u"Verwaltung1", u"&Einstellungen", u"Einstellungen1", QKeySequence(Qt::CTRL | Qt::Key_Comma),
         &MainWindow::openSettings},
        {u"Verwaltung1", u"&Beenden", u"Beenden1", QKeySequence(Qt::CTRL | Qt::Key_Q), &MainWindow::closeWindow},
        {u"Hilfe1", u"&Hilfe", u"HilfeAnzeigen", QKeySequence(Qt::Key_F1), &MainWindow::showHelp},
        {u"Hilfe1", u"Ü&ber Kalvio", u"Info1", QKeySequence(), &MainWindow::showInfo},
    };
    const std::pair<const char16_t *, const char16_t *> menus[] = {{u"Verwaltung1", u"&Verwaltung"},
                                                                   {u"Hilfe1", u"&Hilfe"}};
    for (const auto &[name, caption] : menus) {
        QMenu *menu = bar->addMenu(text(caption));
        menu->setObjectName(text(name));
        for (const Item &item : items) {
            if (std::u16string_view(item.menu) != std::u16string_view(name))
                continue;
            QAction *action = menu->addAction(text(item.caption));
            action->setObjectName(text(item.objectName));
            action->setShortcut(item.keys);
            connect(action, &QAction::triggered, this, item.slot);
        }
    }

    // Saves the page in front, as its button "Speichern" does.
    auto *save = new QAction(u"Seite speichern"_s, this);
    save->setObjectName(u"SeiteSpeichern"_s);
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &MainWindow::saveCurrentPage);
    addAction(save);

    // The print preview of the page in front, as its button "Druck" gives it.
    auto *preview = new QAction(u"Druckvorschau der Seite"_s, this);
    preview->setObjectName(u"DruckvorschauSeite"_s);
    preview->setShortcut(QKeySequence::Print);
    connect(preview, &QAction::triggered, this, &MainWindow::printCurrentPage);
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

void MainWindow::closeWindow()
{
    close();
}

DataPage *MainWindow::currentPage() const
{
    if (m_pageArea->isHidden())
        return nullptr;
    const int tab = m_pageArea->currentIndex();
    const int sub = m_subPageControls.value(tab, nullptr) ? m_subPageControls.at(tab)->currentIndex() : -1;
    return tab >= 0 && sub >= 0 ? m_pages.at(tab).value(sub, nullptr) : nullptr;
}

void MainWindow::showEmptyHint()
{
    m_emptyHint->setVisible(m_pageArea->isHidden());
    if (m_students->rowCount() == 0)
        m_emptyHint->setText(u"Noch ist kein Schüler angelegt.\n\n"
                             "Über „Schülerverwaltung“ links oben (Strg+Umschalt+S) legen Sie den ersten Schüler an; "
                             "danach wählen Sie ihn in der Liste links. Eine kurze Hilfe gibt F1."_s);
    else
        m_emptyHint->setText(u"Wählen Sie links das Schuljahr und einen Schüler."_s);
}

void MainWindow::bringToFront()
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    if (QWidget *dialog = QApplication::activeModalWidget(); dialog && dialog != this) {
        dialog->raise();
        dialog->activateWindow();
    }
}

void MainWindow::saveCurrentPage()
{
    if (DataPage *page = currentPage())
        page->post();
}

void MainWindow::printCurrentPage()
{
    if (m_pageArea->isHidden())
        return;
    const int tab = m_pageArea->currentIndex();
    const int sub = m_subPageControls.value(tab, nullptr) ? m_subPageControls.at(tab)->currentIndex() : -1;
    const PageRegistry::Entry *shown = entry(tab, sub);
    if (!shown)
        return;
    // A sub-page without a page of its own prints its entry's form directly.
    if (DataPage *shownPage = m_pages.at(tab).at(sub))
        shownPage->requestPrint();
    else
        print(*shown, QString());
}

QTabWidget *MainWindow::subPageControl(int tab) const
{
    return m_subPageControls.value(tab, nullptr);
}

void MainWindow::setBannerText(const QString &text)
{
    m_banner->setText(text);
    // The accessible name says what the line is; its content is read as the description.
    m_banner->setAccessibleDescription(text);
}

void MainWindow::showInfo()
{
    m_infoWindow->exec();
}

void MainWindow::showHelp()
{
    m_helpWindow->exec();
}

void MainWindow::openStudentAdministration()
{
    m_adminWindow->setStartStudent(pair().SCHUELER_ID);
    m_adminWindow->exec();
    studentAdministrationClosed();
}

bool MainWindow::runSettingsWindow()
{
    emit settingsRequested();
    m_settingsWindow->exec();
    // A school saved there shows at once, not only after the next start.
    showSchoolLine();
    return !m_settingsWindow->programEnding();
}

void MainWindow::showSchoolLine()
{
    m_schoolLine->setText(m_settings.SCHULE);
    m_schoolLine->setAccessibleDescription(m_settings.SCHULE);
}

void MainWindow::openSettings()
{
    if (runSettingsWindow())
        selectStudent();
}

bool MainWindow::startSession()
{
    if (!Login::promptSwitchedOff(m_settings) && !m_passwordDialog->login())
        return false;
    if (m_session.PW_AENDERN) {
        Messages::information(text(Login::CHANGE_DEFAULT_PASSWORD_MESSAGE.data()));
        m_settingsWindow->demandPasswordChange();
        if (!runSettingsWindow())
            return false;
    }
    if (m_settings.LEHRER1.isEmpty() || m_settings.KLASSE.isEmpty()) {
        Messages::information(u"Bitte Lehrer/Klasse hinterlegen!"_s);
        if (!runSettingsWindow())
            return false;
    }
    selectStudent();
    returnToPlace();
    return true;
}

namespace {

// The keys of the remembered place; the data folder says which data the student ID is of.
constexpr QStringView PLACE_FOLDER = u"Datenordner";
constexpr QStringView PLACE_STUDENT = u"Schueler";
constexpr QStringView PLACE_TAB = u"Seite";
constexpr QStringView PLACE_SUB_PAGE = u"Unterseite";

} // namespace

void MainWindow::rememberPlace() const
{
    // Until the start has gone back to the place left last time, the first student in front
    // is no place of the teacher's.
    if (m_environment.placeFile.isEmpty() || pair().SCHUELER_ID == 0 || !m_placeTakenUp)
        return;
    QSettings place(m_environment.placeFile, QSettings::IniFormat);
    const int tab = m_pageArea->currentIndex();
    place.setValue(PLACE_FOLDER, m_session.PFAD);
    place.setValue(PLACE_STUDENT, pair().SCHUELER_ID);
    place.setValue(PLACE_TAB, tab);
    place.setValue(PLACE_SUB_PAGE, tab >= 0 ? m_subPageControls.at(tab)->currentIndex() : 0);
}

void MainWindow::returnToPlace()
{
    m_placeTakenUp = true;
    if (m_environment.placeFile.isEmpty())
        return;
    const QSettings place(m_environment.placeFile, QSettings::IniFormat);
    if (place.value(PLACE_FOLDER).toString() != m_session.PFAD)
        return;
    // Read before the selection below remembers its own place.
    const int tab = place.value(PLACE_TAB, -1).toInt();
    const int sub = place.value(PLACE_SUB_PAGE).toInt();
    // A student archived or deleted since, or hidden by the list, leaves the first one in front.
    if (!makeCurrent(place.value(PLACE_STUDENT).toInt()))
        return;
    if (tab < 0 || tab >= m_pageArea->count() || !m_pageArea->isTabVisible(tab))
        return;
    if (sub >= 0 && sub < m_subPageControls.at(tab)->count())
        m_subPageControls.at(tab)->setCurrentIndex(sub);
    m_pageArea->setCurrentIndex(tab);
}

bool MainWindow::makeCurrent(int studentId)
{
    if (studentId == 0)
        return false;
    for (int row = 0; row < m_students->rowCount(); ++row) {
        if (m_students->idAt(row) == studentId && !m_studentGrid->isRowHidden(row)) {
            m_studentGrid->setCurrentIndex(m_students->index(row, StudentList::VORNAME));
            return true;
        }
    }
    return false;
}

bool MainWindow::initialise()
{
    m_session.PW_AENDERN = false;

    if (!checkAppDataWritable())
        return false;

    // Without a count of the students the data cannot be judged: starting anyway would defeat
    // the rule.
    const Outcome<Login::DefaultPasswordRule> rule = Login::defaultPasswordRule(m_settings, m_db);
    if (!Messages::show(rule))
        return false;
    switch (rule.value()) {
    case Login::DefaultPasswordRule::None:
        break;
    case Login::DefaultPasswordRule::ChangeRequired:
        m_session.PW_AENDERN = true;
        break;
    case Login::DefaultPasswordRule::Refused:
        Messages::error(text(Login::PASSWORD_UNREADABLE_MESSAGE.data()));
        return false;
    }

    // The selection that opening the list starts shows the stored half-year already: any
    // other would get empty records of a half-year the user never chose.
    const int storedYear = m_schoolYear->findText(m_settings.SCHULJAHR_SYSTEM);
    m_schoolYear->setCurrentIndex(std::max(storedYear, 0));
    setWindowTitle(Selection::windowTitle({}, {}, {}, m_session.VERSIONSNUMMER));

    m_students->sortBy(StudentList::NAME);
    // Opening makes the first student current; the student selection this starts comes
    // with the selection and navigation of the frame.
    if (!openStudentList())
        return false;

    setBannerText(QString());
    showSchoolLine();

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_session.fSkalierung = screen->logicalDotsPerInch() / 96.0;

    m_schoolYear->setCurrentIndex(storedYear);

    // Hiding the value marks of the rating charts comes with the charts.

    m_pageArea->hide();
    showEmptyHint();
    for (MainTab tab : FirstPageResetOrder)
        m_subPageControls[int(tab)]->setCurrentIndex(0);
    m_pageArea->setCurrentIndex(0);

    m_studentGrid->setColumnHidden(StudentList::KLASSE, !m_settings.KLASSENUNTERSCHEIDUNG);
    fitListColumns();

    m_pageArea->setTabVisible(int(MainTab::Selbstversorgung), m_settings.SELBSTVERSORGUNG_ANZEIGEN);
    m_pageArea->setTabVisible(int(MainTab::Englisch), m_settings.ENGLISCH_Anzeigen);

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

bool MainWindow::checkAppDataWritable()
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

bool MainWindow::openStudentList(int keep)
{
    if (!Messages::show(m_students->refresh()))
        return false;
    fitListColumns();
    if (makeCurrent(keep))
        return true;
    // The first student the list shows (the filter may hide some) becomes current.
    const int first = firstShownRow();
    if (first >= 0)
        m_studentGrid->setCurrentIndex(m_students->index(first, StudentList::VORNAME));
    else
        showCurrentId();
    return true;
}

int MainWindow::firstShownRow() const
{
    for (int row = 0; row < m_students->rowCount(); ++row)
        if (!m_studentGrid->isRowHidden(row))
            return row;
    return -1;
}

void MainWindow::fitListColumns()
{
    // The drawn widths, widened where a title or a value would be cut; the panel grows
    // with them so that the list needs no sideways scrolling.
    const std::pair<int, int> drawn[] = {
        {StudentList::VORNAME, 77}, {StudentList::NAME, 74}, {StudentList::GEBURTSDATUM, 78}, {StudentList::KLASSE, 0}};
    int total = 0;
    for (const auto &[column, width] : drawn) {
        m_studentGrid->resizeColumnToContents(column);
        const int fitted = std::max(
            {width, m_studentGrid->columnWidth(column), m_studentGrid->horizontalHeader()->sectionSizeHint(column)});
        m_studentGrid->setColumnWidth(column, fitted);
        if (!m_studentGrid->isColumnHidden(column))
            total += fitted;
    }
    const int chrome = 2 * m_studentGrid->frameWidth() + m_studentGrid->verticalScrollBar()->sizeHint().width();
    m_listPanel->setFixedWidth(std::max(PANEL2_WIDTH, total + chrome));
}

void MainWindow::applyFilter(const QString &filter)
{
    for (int row = 0; row < m_students->rowCount(); ++row)
        m_studentGrid->setRowHidden(row, !m_students->matches(row, filter));
    // The current student stays current while it matches; otherwise the first match
    // becomes current, which selects it like a click would.
    const QModelIndex current = m_studentGrid->currentIndex();
    if (current.isValid() && !m_studentGrid->isRowHidden(current.row()))
        return;
    const int first = firstShownRow();
    if (first >= 0)
        m_studentGrid->setCurrentIndex(m_students->index(first, StudentList::VORNAME));
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_filter && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && !m_filter->text().isEmpty()) {
        m_filter->clear();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

const CurrentPair &MainWindow::pair() const
{
    return m_selection->pair();
}

void MainWindow::showCurrentId()
{
    if (m_restoring)
        return;
    const QModelIndex current = m_studentGrid->currentIndex();
    const int id = current.isValid() ? m_students->idAt(current.row()) : 0;
    if (id == m_rowId)
        return;
    m_rowId = id;
    // A new current student is a new selection.
    selectStudent();
}

void MainWindow::setPage(int tab, int subPage, DataPage *page)
{
    QWidget *sheet = m_subPageControls.at(tab)->widget(subPage);
    if (QWidget *placeholder = sheet->findChild<QWidget *>(sheet->objectName() + u"Inhalt"_s))
        delete placeholder;
    delete m_pages[tab][subPage];
    page->setParent(sheet);
    Mnemonics::markButtons(page);
    sheet->layout()->addWidget(page);
    m_pages[tab][subPage] = page;
    page->setPair(pair());
    page->follow(*m_selection);
    const PageRegistry::Entry *made = entry(tab, subPage);
    connect(page, &DataPage::printRequested, this,
            [this, made, page](const QString &schoolYear) { print(*made, schoolYear, page); });
}

PageRegistry::Services MainWindow::pageServices()
{
    // The preview is looked up when a print runs: tests replace it after the pages are made.
    const auto preview = [this](const report::PreparedReport &pages) {
        if (m_showPreview)
            m_showPreview(pages);
    };
    return {m_settings, m_session, m_db, m_scrollBoxWheel, &m_gridCellPool, &m_chartLabels, preview, m_composite.get()};
}

void MainWindow::print(const PageRegistry::Entry &entry, const QString &schoolYear, const DataPage *page)
{
    // The page's print always goes to the preview, from where the user prints it.
    report::previewForm(m_session, {m_db, m_settings, m_session},
                        PageRegistry::printRequest(entry, page, pair(), schoolYear), m_showPreview);
}

const PageRegistry::Entry *MainWindow::entry(int tab, int subPage) const
{
    if (tab < 0 || tab >= m_entries.size() || subPage < 0 || subPage >= m_entries.at(tab).size())
        return nullptr;
    return m_entries.at(tab).at(subPage);
}

DataPage *MainWindow::page(int tab, int subPage)
{
    const PageRegistry::Entry *made = entry(tab, subPage);
    if (!made)
        return nullptr;
    if (!m_pages.at(tab).at(subPage) && made->make)
        setPage(tab, subPage, made->make(pageServices()));
    return m_pages.at(tab).at(subPage);
}

void MainWindow::leavePagesOutside(QWidget *focus)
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

void MainWindow::leaveAllPages()
{
    leavePagesOutside(nullptr);
}

QList<DataPage *> MainWindow::pagesWithPendingChanges() const
{
    QList<DataPage *> pending;
    for (const QList<DataPage *> &pages : m_pages)
        for (DataPage *page : pages)
            if (page && page->hasPendingChanges())
                pending.append(page);
    return pending;
}

bool MainWindow::saveAllPages()
{
    const QScopedValueRollback<bool> leaving(m_leaving, true);
    bool saved = true;
    for (DataPage *page : pagesWithPendingChanges())
        saved = page->post() && saved;
    // The session or the program ends (log-out, signal): the place is kept as on closing.
    rememberPlace();
    return saved;
}

bool MainWindow::confirmClose()
{
    // The question and an error box move the focus; that is no leave of a page.
    const QScopedValueRollback<bool> leaving(m_leaving, true);
    const QList<DataPage *> pending = pagesWithPendingChanges();
    if (pending.isEmpty())
        return true;
    return Messages::saveOrDrop(
        [&pending] {
            bool saved = true;
            for (DataPage *page : pending)
                saved = page->post() && saved;
            return saved;
        },
        [&pending] {
            for (DataPage *page : pending)
                page->cancel();
        });
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    rememberPlace();
    QMainWindow::closeEvent(event);
}

bool MainWindow::leaveForNewPair()
{
    // A save that fails here has told the user why; a page whose save failed before stays
    // as it is until the user saves or drops the edit (see DataPage::leave).
    leavePagesOutside(nullptr);
    return pagesWithPendingChanges().isEmpty();
}

void MainWindow::restoreSelection()
{
    const QScopedValueRollback<bool> restoring(m_restoring, true);
    for (int row = 0; row < m_students->rowCount(); ++row) {
        if (m_students->idAt(row) == pair().SCHUELER_ID) {
            m_studentGrid->setCurrentIndex(m_students->index(row, StudentList::VORNAME));
            break;
        }
    }
    m_rowId = pair().SCHUELER_ID;
    const int year = m_schoolYear->findText(pair().SCHULJAHR);
    if (year >= 0 && year != m_schoolYear->currentIndex()) {
        m_schoolYear->setCurrentIndex(year);
        m_settings.SCHULJAHR_SYSTEM = pair().SCHULJAHR;
        Messages::show(schreibeconfig(m_settings, m_session.PFAD));
    }
}

void MainWindow::schoolYearChosen(int index)
{
    // The chosen half-year is stored before anything is loaded for it.
    m_settings.SCHULJAHR_SYSTEM = m_schoolYear->itemText(index);
    Messages::show(schreibeconfig(m_settings, m_session.PFAD));
    selectStudent();
}

void MainWindow::selectStudent()
{
    const QModelIndex current = m_studentGrid->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    const QString vorname = row >= 0 ? m_students->value(row, StudentList::VORNAME).toString() : QString();
    if (m_schoolYear->currentIndex() < 0 || vorname.isEmpty()) {
        showEmptyHint();
        if (m_students->rowCount() > 0)
            Messages::information(u"Bitte Schüler und Schuljahr auswählen"_s);
        return;
    }

    // Edits belong to the pair they were made for: save them before the pair changes. An
    // edit that cannot be saved keeps its student and half-year on the screen.
    if (pair().SCHUELER_ID != 0 && !leaveForNewPair()) {
        restoreSelection();
        return;
    }

    m_pageArea->show();
    m_pageArea->setEnabled(true);
    showEmptyHint();
    CurrentPair chosen = StudentPair::of(
        m_students->idAt(row), vorname, m_students->value(row, StudentList::NAME).toString(),
        m_students->value(row, StudentList::FOERDERSCHWERPUNKT).toString(), m_schoolYear->currentText());
    chosen.masterData = ensureMasterData(chosen);
    m_selection->setPair(chosen);

    m_pageArea->setTabVisible(int(MainTab::Sprache), pair().SCHUELER_SPRACHE);

    setBannerText(Selection::bannerText(m_students->value(row, StudentList::GESCHLECHT).toString(), vorname,
                                        pair().SCHUELER_NAME, pair().SCHULJAHR));
    setWindowTitle(Selection::windowTitle(vorname, pair().SCHUELER_NAME, pair().SCHULJAHR, m_session.VERSIONSNUMMER));
    subPageChanged(m_pageArea->currentIndex());
}

LevelAndLock MainWindow::ensureMasterData(const CurrentPair &pair)
{
    // The master data of the pair exist before any page is shown: the pages take the level
    // and the lock from them, and a first visit of a half-year makes them.
    const Outcome<LevelAndLock> made = StudentPair::makeSureOfMasterData(m_db, m_settings, m_session, pair);
    if (made)
        return made.value();
    // With the master-data page in front, its own show reports a failure: say it once.
    const bool masterDataInFront = m_pageArea->currentIndex() == int(MainTab::Allgemein)
        && m_subPageControls.at(int(MainTab::Allgemein))->currentIndex() == 0;
    if (!masterDataInFront)
        Messages::show(made);
    return LevelAndLock {};
}

// A change of the top page and of a sub-page both end here: the active sub-page of the
// active top page is shown for the current pair. Grid pages rebuild their cells when shown.
void MainWindow::subPageChanged(int tab)
{
    if (m_pageArea->isHidden() || m_pageArea->currentIndex() != tab)
        return;
    if (tab == int(MainTab::Englisch) && !m_settings.ENGLISCH_Anzeigen)
        return;
    const int sub = m_subPageControls.at(tab)->currentIndex();
    const PageRegistry::Entry *shownEntry = entry(tab, sub);
    if (!shownEntry)
        return;
    DataPage *shown = page(tab, sub);
    if (shown)
        shown->showFor(pair());
    emit pageShown(shownEntry->showRoutine);
}

void MainWindow::studentAdministrationClosed()
{
    // The student in front stays there while the list still has it: new, changed or
    // archived others must not put another child's plan in front unasked.
    if (openStudentList(pair().SCHUELER_ID))
        selectStudent();
}
