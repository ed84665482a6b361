#pragma once

#include "data/Record.h"
#include "widgets/DataPage.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class RecordBinder;
class SchoolCareerModel;
class CellEditorDelegate;

// The page "Stammblatt": the current half-year's copy of the student's master data
// (STAMMDATEN), mostly read-only, with level, lock and teachers, and the student's school
// career (SCHULJAHRE) as an editable grid. It owns its record buffer and grid model; the
// main window owns the page. Database errors are shown with the client's text and the
// edit stays pending.
class MasterDataPage : public DataPage
{
    Q_OBJECT

public:
    MasterDataPage(Settings &settings, const Session &session, const QSqlDatabase &database, QWidget *parent = nullptr);
    ~MasterDataPage() override;

    // Finds or creates the pair's yearly record, shows it and the school career, and takes
    // its lock and level.
    void showPage() override;
    // The yearly record has unsaved changes (the school-career grid asks on its own).
    bool hasPendingChanges() const override;
    // "Speichern": saves the yearly record and takes its level.
    bool post() override;
    // "Abbruch": drops the unsaved changes of the yearly record.
    void cancel() override;
    // Asks about unsaved school-career rows, then saves the yearly record.
    void leavePage() override;

    // Leaving the school-career grid: unsaved rows are saved or dropped after "Daten speichern?".
    void leaveSchoolCareer();
    // Saves the master-data record alone (the school-career grid has its own leave).
    bool postRecord();

    const Record &record() const { return m_record; }
    SchoolCareerModel *schoolCareer() const { return m_career; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPage();
    void refreshView();
    void takeLevelAndLock(const LevelAndLock &levelAndLock);
    void fillReadOnlyLines();
    // Three columns of frames where the page is wide, two where it is narrow (the care
    // frame then below), so that the lines keep room for their values.
    void arrangeFrames(int width);
    void applyClassDistinction();
    int currentCareerRow() const;
    bool isInGrid(const QWidget *widget) const;

    void refreshFromStudent();
    void print();
    void addYear();
    void addEmptyRow();
    void deleteYear();

    Record m_record;
    RecordBinder *m_binder = nullptr;
    SchoolCareerModel *m_career = nullptr;
    CellEditorDelegate *m_delegate = nullptr;
    LeaveOnce m_careerLeave;
    QMetaObject::Connection m_focusConnection;

    QLineEdit *m_schueler = nullptr;
    QLineEdit *m_geburt = nullptr;
    QPlainTextEdit *m_telefonnummern = nullptr;
    QPlainTextEdit *m_testergebnisse = nullptr;
    QLineEdit *m_lehrer1 = nullptr;
    QLineEdit *m_lehrer2 = nullptr;
    QLabel *m_schulleitungLabel = nullptr;
    QLineEdit *m_schulleitung = nullptr;
    QLabel *m_schuleLabel = nullptr;
    QLineEdit *m_schule = nullptr;
    QComboBox *m_stufe = nullptr;
    QCheckBox *m_gesperrt = nullptr;
    QTableView *m_grid = nullptr;
    QWidget *m_content = nullptr;
    QGridLayout *m_frameGrid = nullptr;
    QList<QWidget *> m_frames; // person, 1st and 2nd guardian, schooling, care
    bool m_narrow = false;
    QList<QLineEdit *> m_readOnlyLines;
};
