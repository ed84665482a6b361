/*
 * Keeps references to settings and session, which must outlive the page; leaving posts pending
 * edits.
 */
#include "app/widgets/DataPage.h"

DataPage::DataPage(Settings &settings, Session &session, const QSqlDatabase &database, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_session(session)
    , m_db(database)
{
}

void DataPage::leavePage()
{
    if (hasPendingChanges())
        post();
}
