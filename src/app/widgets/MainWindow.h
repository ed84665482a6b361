#pragma once

#include <QMainWindow>
#include <QSqlDatabase>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
class StudentList;
class TFInfofenster;
struct Settings;
struct Session;

// The main window "FMain": the student list, the school-year list, the banner and school
// lines, the page area with its tabs and sub-pages, and the menu "Verwaltung".
// initialise() runs the start-up checks; when it returns false the program must end
// (the user has already been told why).
class TFMain : public QMainWindow
{
    Q_OBJECT

public:
    // What the window needs to know about the machine; tests pass their own values.
    struct Environment
    {
        QString appDataFolder; // common data folder (GetPathToAppdata), with separator
        int printerCount = 0;  // number of installed printers
    };

    static Environment systemEnvironment();

    // The window and its children keep references to settings and session; both must
    // outlive it, and so must the database connection.
    TFMain(Settings &settings, Session &session, const QSqlDatabase &database, const Environment &environment,
           QWidget *parent = nullptr);
    ~TFMain() override;

    bool initialise();

    // Sets the banner line above everything else.
    void setBannerText(const QString &text);

    StudentList *studentList() const { return FDQuery1; }
    TFInfofenster *infoWindow() const { return FInfofenster; }
    // The working list of texts of the comparison charts.
    QStringList &chartLabels() { return m_chartLabels; }

    // The page area and the sub-page control of one of its tabs (nullptr for no such tab).
    QTabWidget *pageControl() const { return PageControl1; }
    QTabWidget *subPageControl(int tab) const;

    // Loads the student list again, keeping its sort column, and makes the first student
    // the current row. A database error is shown to the user; the result is then false.
    bool openStudentList();

signals:
    // "Schülerverwaltung" (button and menu item): the student administration window.
    void studentAdministrationRequested();
    // Menu "Einstellungen": the settings window.
    void settingsRequested();

public slots:
    void showInfo();

private:
    bool checkAppDataWritable();
    void buildFrame();
    void buildPages();
    void buildMenu();
    void showCurrentId();

    Settings &m_settings;
    Session &m_session;
    Environment m_environment;
    QStringList m_chartLabels;

    QLabel *Panel1 = nullptr;
    QWidget *Panel2 = nullptr;
    QWidget *Panel303 = nullptr;
    QPushButton *Button11 = nullptr;
    QComboBox *ComboBox5 = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *Button3 = nullptr;
    QLineEdit *DBEdit7 = nullptr;
    QLabel *Panel3 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QList<QTabWidget *> m_subPageControls;
    StudentList *FDQuery1 = nullptr;
    TFInfofenster *FInfofenster = nullptr;
};
