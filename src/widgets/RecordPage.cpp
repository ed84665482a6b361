/*
 * Saves its record through RecordSave, which may ask about conflicts, or drops the edit and shows
 * the stored values again.
 */
#include "widgets/RecordPage.h"

#include "base/Messages.h"
#include "widgets/RecordBinder.h"
#include "widgets/RecordSave.h"

RecordPage::RecordPage(Settings &settings, const Session &session, const QSqlDatabase &database, const QString &table,
                       QWidget *parent)
    : DataPage(settings, session, database, parent)
    , m_record(database, table)
    , m_binder(new RecordBinder(m_record, this))
{
}

bool RecordPage::post()
{
    return Messages::show(RecordSave::save(m_record, *this, *m_binder));
}

void RecordPage::cancel()
{
    // refresh() shows what the record holds, so the record is reset first.
    m_record.cancel();
    m_binder->refresh();
    showStored();
}
