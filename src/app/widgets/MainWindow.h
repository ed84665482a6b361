#pragma once

#include "app/widgets/PageRegistry.h"
#include "base/Session.h"
#include "grids/widgets/GridCell.h"

#include <QMainWindow>
#include <QPointer>

#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
class CurrentSelection;
class DataPage;
class StudentList;
class SettingsWindow;
class CompositeReport;
namespace report {
struct PreparedReport;
}
class HelpWindow;
class InfoWindow;
class PasswordDialog;
class StudentAdminWindow;
class ScrollBoxWheel;
struct Settings;
struct Session;

// The main window "FMain": the student list, the school-year list, the banner and school
// lines, the page area with its tabs and sub-pages, and the menu "Verwaltung".
// initialise() runs the start-up checks; when it returns false the program must end
// (the user has already been told why).
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // What the window needs to know about the machine; tests pass their own values.
    struct Environment
    {
        QString appDataFolder; // common data folder (GetPathToAppdata), with separator
        int printerCount = 0; // number of installed printers
        // Where the teacher's last student and page are kept between runs (the teacher's own
        // settings, not the data folder's); empty: the program starts at the first student.
        QString placeFile;
    };

    static Environment systemEnvironment();

    // The window and its children keep references to settings and session; both must
    // outlive it, and so must the database connection.
    MainWindow(Settings &settings, Session &session, const QSqlDatabase &database, const Environment &environment,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    bool initialise();
    // What follows showing the window: the login, the demanded visits to the settings
    // window, the first student selection. False when the login failed or a restore in the
    // settings window is ending the program: the program ends.
    bool startSession();

    // Saves the pending edits of every page as leaving it would, for the end of the program.
    void leaveAllPages();
    // Saves the pending edits of every page without asking (a signal or the desktop's logout
    // ends the program, nobody is there to answer). False when a save failed.
    bool saveAllPages();
    // Closing the window with pending edits asks "Daten speichern?" once ("Ja" is the
    // default): "Ja" saves every page, "Nein" drops the edits. True when the window may close;
    // false when a save failed (the user was told, the edits stay).
    bool confirmClose();

    // Sets the banner line above everything else.
    void setBannerText(const QString &text);

    StudentList *studentList() const { return m_students; }
    InfoWindow *infoWindow() const { return m_infoWindow; }
    HelpWindow *helpWindow() const { return m_helpWindow; }
    PasswordDialog *passwordDialog() const { return m_passwordDialog; }
    StudentAdminWindow *studentAdministration() const { return m_adminWindow; }
    SettingsWindow *settingsWindow() const { return m_settingsWindow; }
    // The one wheel rule that the scroll boxes of the rating and grid pages share.
    ScrollBoxWheel *scrollBoxWheel() const { return m_scrollBoxWheel; }
    // The working list of texts of the comparison charts.
    QStringList &chartLabels() { return m_chartLabels; }

    // The page area and the sub-page control of one of its tabs (nullptr for no such tab).
    QTabWidget *pageControl() const { return m_pageArea; }
    QTabWidget *subPageControl(int tab) const;

    // Loads the student list again, keeping its sort column, and makes the student keep the
    // current row, or the first student where the list does not show keep. A database
    // error is shown to the user; the result is then false.
    bool openStudentList(int keep = 0);

    // Puts a page's widget into its sub-page in place of the one its entry makes; the window
    // owns it from then on. Showing the sub-page runs the page's show routine, leaving it
    // saves its pending edit, and its "Druck" runs the entry's print.
    void setPage(int tab, int subPage, DataPage *page);
    // The sub-page's page, made by its registry entry the first time it is needed, so that
    // starting the program does not build pages the user may never open (nullptr for none).
    DataPage *page(int tab, int subPage);
    // The registry entry of a sub-page (nullptr for none).
    const PageRegistry::Entry *entry(int tab, int subPage) const;

    // The current pair: made by the student selection, handed to each page as it is shown.
    const CurrentPair &currentPair() const { return pair(); }

    // The student selection ("Schüler anzeigen"): makes the current grid row and the
    // selected half-year the current pair, makes sure its master data exist, and shows
    // the active page for it.
    void selectStudent();
    // After the student administration window closed: the list is read again (the first
    // student becomes current) and the selection runs once more.
    void studentAdministrationClosed();

    // Replaces the modal preview window (tests look at the prepared pages instead).
    void setPreview(std::function<void(const report::PreparedReport &)> preview) { m_showPreview = std::move(preview); }

signals:
    // A sub-page became active and its show routine ran (by its entry's documented name).
    void pageShown(const QString &showRoutine);
    // The settings window is about to open (menu "Einstellungen" or a start-up demand).
    void settingsRequested();

public slots:
    // "Über Kalvio": the about window "Info".
    void showInfo();
    // "Hilfe" (F1): the short help.
    void showHelp();
    // "Schülerverwaltung" (button and menu item): the student administration window,
    // modally; afterwards the list is read again and the selection runs.
    void openStudentAdministration();
    // "Einstellungen": the settings window, then the selection again (settings may change it).
    // Nothing follows when a restore in the window is ending the program.
    void openSettings();
    // "Druckvorschau der Seite" (Ctrl+P): what the button "Druck" of the page in front does.
    void printCurrentPage();
    // "Seite speichern" (Ctrl+S): what the button "Speichern" of the page in front does.
    void saveCurrentPage();
    // A second start of the program: the window, and a dialog open in it, come to the front
    // (out of the task bar where it was minimised).
    void bringToFront();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The page of the sub-page in front; none before a student is shown or where the
    // sub-page has no page of its own.
    DataPage *currentPage() const;
    // While the pages are hidden their place says what to do: make the first student, or
    // choose one.
    void showEmptyHint();
    // The student, tab and sub-page in front, kept for the next run with these data when the
    // window closes or the session ends (not on every page change, which would write the
    // file each time); taken up again at the start where that student is still in the list.
    void rememberPlace() const;
    void returnToPlace();
    // Makes the list row of the student current; false when the list does not show it.
    bool makeCurrent(int studentId);
    bool checkAppDataWritable();
    void closeWindow();
    // Shows the students that match the filter text (StudentList::matches) and keeps a
    // matching current student.
    void applyFilter(const QString &filter);
    int firstShownRow() const;
    void fitListColumns();
    void buildFrame();
    void buildPages();
    void buildMenu();
    PageRegistry::Services pageServices();
    // What "Druck" does on the entry's page: its print for the current pair (page: the page
    // that asked, whose shown state some prints take along; nullptr for a sub-page without one).
    void print(const PageRegistry::Entry &entry, const QString &schoolYear, const DataPage *page = nullptr);
    const CurrentPair &pair() const;
    LevelAndLock ensureMasterData(const CurrentPair &pair);
    void showCurrentId();
    // Shows the settings window modally; false when a restore there is ending the program.
    bool runSettingsWindow();
    // The school of the settings in the line at the bottom.
    void showSchoolLine();
    void schoolYearChosen(int index);
    void subPageChanged(int tab);
    void leavePagesOutside(QWidget *focus);
    // The pages that hold unsaved edits.
    QList<DataPage *> pagesWithPendingChanges() const;
    // Before the current pair changes: leaves every page. False when an edit is still
    // pending (its save failed); the selection then goes back to the current pair
    // (restoreSelection), and the edit stays on the screen.
    bool leaveForNewPair();
    void restoreSelection();

    Settings &m_settings;
    Session &m_session;
    Environment m_environment;
    bool m_placeTakenUp = false; // the start went back to the place left last time
    QStringList m_chartLabels;

    QLabel *m_banner = nullptr;
    QWidget *m_listPanel = nullptr;
    QWidget *m_adminPanel = nullptr;
    QPushButton *m_adminButton = nullptr;
    QComboBox *m_schoolYear = nullptr;
    QLineEdit *m_filter = nullptr;
    QTableView *m_studentGrid = nullptr;
    QLabel *m_schoolLine = nullptr;
    QLabel *m_emptyHint = nullptr; // in the place of the pages while no student is shown
    QTabWidget *m_pageArea = nullptr;
    QList<QTabWidget *> m_subPageControls;
    QList<QList<DataPage *>> m_pages; // [tab][sub-page], nullptr where no page is made
    QList<QList<const PageRegistry::Entry *>> m_entries; // [tab][sub-page]
    StudentList *m_students = nullptr;
    InfoWindow *m_infoWindow = nullptr;
    HelpWindow *m_helpWindow = nullptr;
    PasswordDialog *m_passwordDialog = nullptr;
    StudentAdminWindow *m_adminWindow = nullptr;
    SettingsWindow *m_settingsWindow = nullptr;
    QSqlDatabase m_db;
    ScrollBoxWheel *m_scrollBoxWheel = nullptr;
    QMetaObject::Connection m_focusConnection;
    bool m_leaving = false; // a leave of the pages is under way
    bool m_restoring = false; // the list and the half-year go back to the current pair
    GridCellPool m_gridCellPool; // cells the grid pages pass on to each other
    CurrentSelection *m_selection = nullptr; // the current pair, which the pages follow
    int m_rowId = 0; // the ID of the list's current row, as last seen
    std::unique_ptr<CompositeReport> m_composite;
    std::function<void(const report::PreparedReport &)> m_showPreview;
};
