#include "app/widgets/MainWindow.h"

#include "app/Selection.h"
#include "app/StudentList.h"
#include "app/widgets/InfoWindow.h"
#include "app/widgets/PageRegistry.h"
#include "app/widgets/PasswordDialog.h"
#include "base/ErrorText.h"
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
#include "students/widgets/MasterDataPage.h"
#include "students/widgets/StudentAdminWindow.h"
#include "widgets/DataPage.h"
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
#include <QSqlError>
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
    return {platform::GetPathToAppdata(), Printers::count()};
}

MainWindow::MainWindow(Settings &settings, Session &session, const QSqlDatabase &database,
                       const Environment &environment, QWidget *parent)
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

    FInfofenster = new InfoWindow(m_session, this);
    PasswordDlg = new PasswordDialog(m_settings, m_session, this);
    FSchueleruebersicht = new StudentAdminWindow(m_settings, m_session, m_db, this);
    // Backup and restore copy the database file only while the shared connection is closed.
    FEinstellungen = new SettingsWindow(m_settings, m_session,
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

    connect(ComboBox5, &QComboBox::activated, this, &MainWindow::schoolYearChosen);
    connect(Button3, &QPushButton::clicked, this, &MainWindow::selectStudent);
    connect(PageControl1, &QTabWidget::currentChanged, this, &MainWindow::subPageChanged);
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
    connect(Button11, &QPushButton::clicked, this, &MainWindow::openStudentAdministration);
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
    connect(m_filter, &QLineEdit::textChanged, this, &MainWindow::applyFilter);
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
    for (int column :
         {StudentList::ID, StudentList::GESCHLECHT, StudentList::SCHULPFLICHTBEGINN, StudentList::FOERDERSCHWERPUNKT})
        DBGrid1->setColumnHidden(column, true);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &MainWindow::showCurrentId);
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

void MainWindow::buildPages()
{
    for (int t = 0; t < MAIN_TAB_COUNT; ++t) {
        const PageRegistry::Tab &page = PageRegistry::TABS[size_t(t)];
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
        const int subPages = PageRegistry::subPageCount(MainTab(t));
        m_pages.append(QList<DataPage *>(subPages, nullptr));
        m_entries.append(QList<const PageRegistry::Entry *>(subPages, nullptr));
        PageControl1->addTab(tab, text(page.caption));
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
    QMenu *menu = bar->addMenu(u"&Verwaltung"_s);
    menu->setObjectName(u"Verwaltung1"_s);

    // The items with their mnemonics and the keys of the frequent ones.
    struct Item
    {
        const char16_t *caption;
        const char16_t *objectName;
        QKeySequence keys;
        void (MainWindow::*slot)();
    };
    const Item items[] = {
        {u"&Schülerverwaltung", u"Schuelerverwaltung1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
         &MainWindow::openStudentAdministration},
        {u"&Einstellungen", u"Einstellungen1", QKeySequence(Qt::CTRL | Qt::Key_Comma), &MainWindow::openSettings},
        {u"&Info", u"Info1", QKeySequence(Qt::Key_F1), &MainWindow::showInfo},
        {u"&Beenden", u"Beenden1", QKeySequence(Qt::CTRL | Qt::Key_Q), &MainWindow::closeWindow},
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

void MainWindow::printCurrentPage()
{
    if (PageControl1->isHidden())
        return;
    const int tab = PageControl1->currentIndex();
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
    Panel1->setText(text);
    // The accessible name says what the line is; its content is read as the description.
    Panel1->setAccessibleDescription(text);
}

void MainWindow::showInfo()
{
    FInfofenster->exec();
}

void MainWindow::openStudentAdministration()
{
    FSchueleruebersicht->exec();
    studentAdministrationClosed();
}

bool MainWindow::runSettingsWindow()
{
    emit settingsRequested();
    FEinstellungen->exec();
    return !FEinstellungen->programEnding();
}

void MainWindow::openSettings()
{
    if (runSettingsWindow())
        selectStudent();
}

bool MainWindow::startSession()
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

bool MainWindow::initialise()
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
    for (MainTab tab : FirstPageResetOrder)
        m_subPageControls[int(tab)]->setCurrentIndex(0);
    PageControl1->setCurrentIndex(0);

    DBGrid1->setColumnHidden(StudentList::KLASSE, !m_settings.KLASSENUNTERSCHEIDUNG);
    fitListColumns();

    PageControl1->setTabVisible(int(MainTab::Selbstversorgung), m_settings.SELBSTVERSORGUNG_ANZEIGEN);
    PageControl1->setTabVisible(int(MainTab::Englisch), m_settings.ENGLISCH_Anzeigen);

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

bool MainWindow::openStudentList()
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

int MainWindow::firstShownRow() const
{
    for (int row = 0; row < FDQuery1->rowCount(); ++row)
        if (!DBGrid1->isRowHidden(row))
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
        DBGrid1->resizeColumnToContents(column);
        const int fitted =
            std::max({width, DBGrid1->columnWidth(column), DBGrid1->horizontalHeader()->sectionSizeHint(column)});
        DBGrid1->setColumnWidth(column, fitted);
        if (!DBGrid1->isColumnHidden(column))
            total += fitted;
    }
    const int chrome = 2 * DBGrid1->frameWidth() + DBGrid1->verticalScrollBar()->sizeHint().width();
    Panel2->setFixedWidth(std::max(PANEL2_WIDTH, total + chrome));
}

void MainWindow::applyFilter(const QString &filter)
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

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_filter && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && !m_filter->text().isEmpty()) {
        m_filter->clear();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showCurrentId()
{
    if (m_restoring)
        return;
    const QModelIndex current = DBGrid1->currentIndex();
    const QString id = current.isValid() ? QString::number(FDQuery1->idAt(current.row())) : QString();
    if (id == DBEdit7->text())
        return;
    DBEdit7->setText(id);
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
    sheet->layout()->addWidget(page);
    m_pages[tab][subPage] = page;
    page->setPair(m_pair);
    const PageRegistry::Entry *made = entry(tab, subPage);
    connect(page, &DataPage::printRequested, this,
            [this, made, page](const QString &schoolYear) { print(*made, schoolYear, page); });
    // Level and lock change with the master data; the pages shown later take them with the pair.
    if (auto *masterData = qobject_cast<MasterDataPage *>(page))
        connect(masterData, &MasterDataPage::levelAndLockChanged, this,
                [this](const LevelAndLock &levelAndLock) { m_pair.masterData = levelAndLock; });
}

PageRegistry::Services MainWindow::pageServices()
{
    // The preview is looked up when a print runs: tests replace it after the pages are made.
    const auto preview = [this](const report::PreparedReport &pages) {
        if (m_showPreview)
            m_showPreview(pages);
    };
    return {m_settings, m_session, m_db, m_scrollBoxWheel, &m_gridCellPool, &m_chartLabels, preview, RComposite.get()};
}

void MainWindow::print(const PageRegistry::Entry &entry, const QString &schoolYear, const DataPage *page)
{
    // The page's print always goes to the preview, from where the user prints it.
    report::printForm({m_db, m_settings, m_session}, PageRegistry::printRequest(entry, page, m_pair, schoolYear),
                      report::FormOutput::preview(m_showPreview));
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
    return saved;
}

bool MainWindow::confirmClose()
{
    // The question and an error box move the focus; that is no leave of a page.
    const QScopedValueRollback<bool> leaving(m_leaving, true);
    const QList<DataPage *> pending = pagesWithPendingChanges();
    if (pending.isEmpty())
        return true;
    if (!Messages::ask(u"Daten speichern?"_s, Messages::Answer::Yes)) {
        for (DataPage *page : pending)
            page->cancel();
        return true;
    }
    bool saved = true;
    for (DataPage *page : pending)
        saved = page->post() && saved;
    return saved;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!confirmClose()) {
        event->ignore();
        return;
    }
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
    for (int row = 0; row < FDQuery1->rowCount(); ++row) {
        if (FDQuery1->idAt(row) == m_pair.SCHUELER_ID) {
            DBGrid1->setCurrentIndex(FDQuery1->index(row, StudentList::VORNAME));
            break;
        }
    }
    DBEdit7->setText(QString::number(m_pair.SCHUELER_ID));
    const int year = ComboBox5->findText(m_pair.SCHULJAHR);
    if (year >= 0 && year != ComboBox5->currentIndex()) {
        ComboBox5->setCurrentIndex(year);
        m_settings.SCHULJAHR_SYSTEM = m_pair.SCHULJAHR;
        QString error;
        if (!schreibeconfig(m_settings, m_session.PFAD, &error))
            Messages::error(error);
    }
}

void MainWindow::schoolYearChosen(int index)
{
    // The chosen half-year is stored before anything is loaded for it.
    m_settings.SCHULJAHR_SYSTEM = ComboBox5->itemText(index);
    QString error;
    if (!schreibeconfig(m_settings, m_session.PFAD, &error))
        Messages::error(error);
    selectStudent();
}

void MainWindow::selectStudent()
{
    const QModelIndex current = DBGrid1->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    const QString vorname = row >= 0 ? FDQuery1->value(row, StudentList::VORNAME).toString() : QString();
    if (ComboBox5->currentIndex() < 0 || vorname.isEmpty()) {
        if (FDQuery1->rowCount() > 0)
            Messages::information(u"Bitte Schüler und Schuljahr auswählen"_s);
        return;
    }

    // Edits belong to the pair they were made for: save them before the pair changes. An
    // edit that cannot be saved keeps its student and half-year on the screen.
    if (m_pair.SCHUELER_ID != 0 && !leaveForNewPair()) {
        restoreSelection();
        return;
    }

    PageControl1->show();
    PageControl1->setEnabled(true);
    CurrentPair pair;
    pair.SCHULJAHR = ComboBox5->currentText();
    pair.SCHUELER_ID = FDQuery1->idAt(row);
    pair.SCHUELER_VORNAME = vorname;
    pair.SCHUELER_NAME = FDQuery1->value(row, StudentList::NAME).toString();
    pair.SCHUELER_SPRACHE =
        Selection::hasSpeechSupport(FDQuery1->value(row, StudentList::FOERDERSCHWERPUNKT).toString());
    pair.masterData = ensureMasterData(pair);
    m_pair = pair;

    PageControl1->setTabVisible(int(MainTab::Sprache), m_pair.SCHUELER_SPRACHE);

    setBannerText(Selection::bannerText(FDQuery1->value(row, StudentList::GESCHLECHT).toString(), vorname,
                                        m_pair.SCHUELER_NAME, m_pair.SCHULJAHR));
    subPageChanged(PageControl1->currentIndex());
}

LevelAndLock MainWindow::ensureMasterData(const CurrentPair &pair)
{
    // The master data of the pair exist before any page is shown: the pages take the level
    // and the lock from them, and a first visit of a half-year makes them.
    Record stammdaten(m_db, u"STAMMDATEN"_s);
    QString error;
    const std::optional<LevelAndLock> shown =
        MasterData::Stammdaten_showExecute(stammdaten, m_db, m_settings, m_session, pair, &error);
    // With the master-data page in front, its own show reports a failure: say it once.
    const bool masterDataInFront = PageControl1->currentIndex() == int(MainTab::Allgemein)
        && m_subPageControls.at(int(MainTab::Allgemein))->currentIndex() == 0;
    if (!shown && !masterDataInFront)
        Messages::error(error);
    return shown.value_or(LevelAndLock {});
}

// A change of the top page and of a sub-page both end here: the active sub-page of the
// active top page is shown for the current pair. Grid pages rebuild their cells when shown.
void MainWindow::subPageChanged(int tab)
{
    if (PageControl1->isHidden() || PageControl1->currentIndex() != tab)
        return;
    if (tab == int(MainTab::Englisch) && !m_settings.ENGLISCH_Anzeigen)
        return;
    const int sub = m_subPageControls.at(tab)->currentIndex();
    const PageRegistry::Entry *shownEntry = entry(tab, sub);
    if (!shownEntry)
        return;
    DataPage *shown = page(tab, sub);
    if (shown)
        shown->showFor(m_pair);
    emit pageShown(shownEntry->showRoutine);
}

void MainWindow::studentAdministrationClosed()
{
    if (openStudentList())
        selectStudent();
}
