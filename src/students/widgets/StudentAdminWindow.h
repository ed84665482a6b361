#pragma once

#include "base/FileDialogs.h"
#include "data/Record.h"

#include <QDate>
#include <QDialog>
#include <QSqlDatabase>
#include <QString>

class DateField;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTableView;
class QWidget;
class RecordBinder;
class StudentAdminList;
struct Settings;
struct Session;

// The window "Schülerverwaltung" (FSchueleruebersicht): the list of all students, the
// detail panel that edits one row of SCHUELER, and the buttons that add, save, drop,
// delete and re-hash students. Created once and kept for the whole run, so the list's sort
// order lasts until the program ends. Every failure is shown through Messages; a refused or
// failed save keeps the edit so that nothing typed is lost.
class StudentAdminWindow : public QDialog
{
    Q_OBJECT

public:
    // Settings, session and the connection must outlive the window.
    StudentAdminWindow(Settings &settings, Session &session, const QSqlDatabase &database, QWidget *parent = nullptr);
    ~StudentAdminWindow() override;

    // Opens the window modally at the screen position (10, 10), as the main window does.
    int exec() override;
    // The student the window opens on, where the list has it (the main window's current
    // one); 0 or a student not in the list: the first of the list.
    void setStartStudent(int studentId) { m_startStudent = studentId; }

    const Record &student() const { return m_record; }
    StudentAdminList *studentList() const { return m_list; }

public slots:
    // Closing the window by any way (frame, Esc, "Schliessen") asks about pending changes.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    enum class SaveResult { NothingPending, Saved, Refused, Failed };

    void buildWindow();
    QWidget *buildDetailPanel();
    QWidget *buildButtons();

    // Re-reads the list and makes the row of studentId the current one (no row for 0).
    void reloadList(int studentId);
    void selectRow(int studentId);
    // Loads the student into the detail panel; 0 or an unknown ID leaves the panel empty.
    void showStudent(int studentId);
    void showRecord();
    SaveResult saveDetail();

    void currentRowChanged(const QModelIndex &current);
    void birthDateEdited(QDate date);
    void focusChanged(QWidget *old, QWidget *now);
    void warnIfNamesMissing();

    void speichern();
    void abbruch();
    void schuelerHinzufuegen();
    void schuelerLoeschen();
    void exportiereEinzelnenSchueler();
    void exportiereAlleSchueler();
    void importiereSchueler();
    // Asks for the target, writes the archive of studentId (0: all not archived) and says so.
    void exportiere(int studentId, const QString &proposal, const QString &doneMessage);
    // The file dialog of the exchange archives (export and import share the folder).
    FileDialogs::Request exchangeFileRequest(const QString &proposal);
    void generiereNeueSchuelerId();
    void logoOeffnen();

    QDate pickerDate() const;
    void setPickerDate(QDate date);

    Settings &m_settings;
    Session &m_session;
    QSqlDatabase m_db;
    Record m_record;
    RecordBinder *m_binder = nullptr;
    StudentAdminList *m_list = nullptr;
    QString m_pictureDialogFile; // what the picture dialog holds; lasts for the whole run
    int m_shownBeforeNew = 0; // the student "Abbruch" returns to from a new one
    bool m_selecting = false; // the program moves the list's current row
    bool m_showing = false; // the program fills the detail panel

    QTableView *m_studentGrid = nullptr;
    QWidget *m_detailPanel = nullptr;
    QLineEdit *m_vorname = nullptr;
    DateField *m_geburtsdatum = nullptr;
    QLabel *m_klasseLabel = nullptr;
    QLineEdit *m_klasse = nullptr;
    QGroupBox *m_schoolBlock = nullptr;
    int m_startStudent = 0;
};
