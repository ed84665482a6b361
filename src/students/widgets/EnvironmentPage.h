#pragma once

#include "data/Record.h"
#include "widgets/DataPage.h"

#include <QList>

class QPlainTextEdit;
class QTableView;
class LifeHistoryModel;
class CellEditorDelegate;
class RecordBinder;

// The page "Kind-Umfeld-Analyse": the student's six environment texts (the one UMFELD row
// of the student) and the life history (LEBENSLAUF) as an editable grid. Both belong to
// the student, so every half-year shows the same data. Leaving the page with unsaved
// changes in either asks "Daten speichern?". The main window owns the page.
class EnvironmentPage : public DataPage
{
    Q_OBJECT

public:
    EnvironmentPage(Settings &settings, const Session &session, const QSqlDatabase &database,
                    QWidget *parent = nullptr);
    ~EnvironmentPage() override;

    // Finds the student's environment record (creating it on the first visit, which then
    // counts as unsaved until saved or dropped) and shows it with the life history.
    void showPage() override;
    // The environment record or a life-history row has unsaved changes or is new.
    bool hasPendingChanges() const override;
    // Saves the environment record and the life history; false (after telling the user)
    // when a text cannot be stored or the database refuses. Nothing typed is dropped then.
    bool post() override;
    // Drops the unsaved changes of the environment record and the life history.
    void cancel() override;
    // Asks "Daten speichern?" when something is unsaved: "Ja" saves, "Nein" drops.
    void leavePage() override;

    // "Speichern" and "Abbruch": the environment record only.
    bool saveEnvironment();
    void cancelEnvironment();

    const Record &record() const { return m_record; }
    LifeHistoryModel *lifeHistory() const { return m_history; }

private:
    void buildPage();
    bool environmentPending() const;
    // Saves the environment record; false with the reason in error.
    Outcome<> storeEnvironment();
    int currentHistoryRow() const;
    void print();
    void addEvent();
    void deleteEvent();

    Record m_record;
    // A record made on this visit is unsaved in the user's eyes until saved or dropped.
    bool m_recordIsNew = false;
    RecordBinder *m_binder = nullptr;
    LifeHistoryModel *m_history = nullptr;
    CellEditorDelegate *m_delegate = nullptr;
    QList<QPlainTextEdit *> m_texts;
    QTableView *m_grid = nullptr;
};
