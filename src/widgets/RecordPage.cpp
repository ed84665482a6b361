#include "widgets/RecordPage.h"

#include "base/Messages.h"
#include "widgets/RecordBinder.h"

RecordPage::RecordPage(Settings &settings, const Session &session, const QSqlDatabase &database, const QString &table,
                       QWidget *parent)
    : DataPage(settings, session, database, parent)
    , m_record(database, table)
    , m_binder(new RecordBinder(m_record, this))
{
}

bool RecordPage::post()
{
    if (!m_record.post()) {
        Messages::error(m_record.lastError());
        return false;
    }
    return true;
}

void RecordPage::cancel()
{
    m_record.cancel();
    m_binder->refresh();
    showStored();
}
