#pragma once

#include "data/Record.h"
#include "widgets/DataPage.h"

class RecordBinder;

// A data page that edits one record of its table (a rating area, a grid, the remarks of
// "Extras") through controls bound by its RecordBinder: its pending edits, their saving
// and their dropping are the record's, written once here. The page owns record and binder.
class RecordPage : public DataPage
{
    Q_OBJECT

public:
    RecordPage(Settings &settings, const Session &session, const QSqlDatabase &database, const QString &table,
               QWidget *parent = nullptr);

    bool hasPendingChanges() const override { return m_record.hasPendingChanges(); }
    // Saves the record (asking about a conflict with another copy of the program, see
    // RecordSave); a refusal shows the client's text once, and the edit stays.
    bool post() override;
    // Drops the edit and shows the record as stored.
    void cancel() override;

    const Record &record() const { return m_record; }

protected:
    // After a cancel: what the page shows besides its bound controls.
    virtual void showStored() { }

    Record m_record;
    RecordBinder *m_binder = nullptr;
};
