/*
 * Handles what data pages share around pending edits: before a page is left, reloaded or printed,
 * they go through the subclass's post() or cancel(). The pair arrives by setPair(), showFor() or a
 * followed selection, and showPage() does the loading.
 */
#include "widgets/DataPage.h"

#include "base/Messages.h"
#include "widgets/CurrentSelection.h"

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

DataPage::DataPage(Settings &settings, const Session &session, const QSqlDatabase &database, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_session(session)
    , m_db(database)
{
}

void DataPage::showFor(const CurrentPair &pair)
{
    m_pair = pair;
    showPage();
}

void DataPage::leavePage()
{
    if (hasPendingChanges())
        post();
}

void DataPage::leave()
{
    m_leave.run([this] { return hasPendingChanges(); }, [this] { leavePage(); });
}

bool DataPage::focusMovesWithin(const QWidget *window, const QWidget *old, const QWidget *now)
{
    if (!old)
        return false;
    return now ? now->window() == window : QApplication::activeWindow() == window;
}

bool DataPage::leaveBeforeLoading()
{
    // After a failed save leave() may do nothing, so the answer comes from the pending state and
    // not from the call.
    leave();
    return !hasPendingChanges();
}

bool DataPage::saveBeforePrinting()
{
    return !hasPendingChanges() || Messages::saveOrDrop([this] { return post(); }, [this] { cancel(); });
}

void DataPage::follow(CurrentSelection &selection)
{
    connect(&selection, &CurrentSelection::pairChanged, this, &DataPage::setPair);
    // Changes the stored copy without emitting anything, so a page's own edit that returns through
    // the selection ends here.
    connect(&selection, &CurrentSelection::levelAndLockChanged, this,
            [this](const LevelAndLock &levelAndLock) { m_pair.masterData = levelAndLock; });
    connect(this, &DataPage::levelAndLockChanged, &selection, &CurrentSelection::setLevelAndLock);
}

void DataPage::requestPrint()
{
    // Once buttons are registered, printing goes only through them: with none shown and enabled,
    // nothing happens. A deleted button leaves a null QPointer in the list.
    if (!m_printButtons.isEmpty()) {
        for (QPushButton *button : std::as_const(m_printButtons))
            if (button && button->isVisibleTo(this) && button->isEnabled()) {
                button->click();
                return;
            }
        return;
    }
    if (saveBeforePrinting())
        emit printRequested(QString());
}

QWidget *DataPage::scrollingContent()
{
    // The page must not have a layout yet, as a widget takes only one.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *content = new QWidget(scroll);
    scroll->setWidget(content);
    return content;
}
