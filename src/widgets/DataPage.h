#pragma once

#include "base/Session.h"
#include "widgets/LeaveOnce.h"

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QWidget>

class CurrentSelection;
struct Settings;

// A sub-page of the main window that edits data of the current student and half-year.
// The main window hands the page the pair (setPair, or showFor when it is to be shown at
// once), calls showPage() whenever the page becomes active or the current pair changes,
// and leave() when the focus leaves the page; leaving saves pending edits
// without asking unless a page says otherwise. A failed save shows the database client's
// text once and keeps the edit; the user retries with "Speichern".
class DataPage : public QWidget
{
    Q_OBJECT

public:
    DataPage(Settings &settings, const Session &session, const QSqlDatabase &database, QWidget *parent = nullptr);

    // The pair the page works for from now on; nothing is loaded until showPage().
    void setPair(const CurrentPair &pair) { m_pair = pair; }
    const CurrentPair &pair() const { return m_pair; }
    // From now on the page takes each new pair and each new level and lock of the selection
    // (without loading anything), and its own edits of level and lock go to the selection.
    void follow(CurrentSelection &selection);
    // Takes the pair and shows the page for it.
    void showFor(const CurrentPair &pair);
    // Loads (or creates) what the page shows for its pair.
    virtual void showPage() = 0;
    virtual bool hasPendingChanges() const = 0;
    // Saves pending edits; false (after telling the user) when the database refuses.
    virtual bool post() = 0;
    virtual void cancel() = 0;
    // What leaving the page does with pending edits: saves them.
    virtual void leavePage();
    // The user left the page: runs leavePage() once for this leave (see LeaveOnce). After
    // a leave that could not save, further leaves do nothing until enterPage().
    void leave();
    // The focus is in the page again: its next leave handles pending edits again.
    void enterPage() { m_leave.cameBack(); }
    // Whether a focus change from old to now (nullptr: no focus) moves within window, the
    // only kind of move that leaves a page or a part of it. The focus going into a message
    // box, a dialog, a drop-down list, another window or another program comes back to where
    // it was, and its coming back (from no focus: the window is active again) is no move
    // either; on a desktop with a window manager that return lands wherever the window
    // manager and Qt put it. Focus lost while the window stays active (its focused widget
    // was hidden) moves within it.
    static bool focusMovesWithin(const QWidget *window, const QWidget *old, const QWidget *now);
    // Before the page's form is printed: with pending edits, "Daten speichern?" — "Ja" saves,
    // "Nein" drops them — so the print shows what is stored. False when the save failed
    // (the user has been told); the print then does not run.
    bool saveBeforePrinting();
    // "Druck" from outside the page (the window's print preview of the page in front): a
    // page with buttons "Druck" clicks the one shown, if it is enabled; a page without
    // asks about pending edits first (saveBeforePrinting) and asks for its print.
    void requestPrint();

signals:
    // "Druck": the page's form is to be printed for its pair. schoolYear names the school
    // year (2021/22) of the pages that print one; it is empty on the others.
    void printRequested(const QString &schoolYear);
    // The page changed the level or the lock of the pair's master data: loaded, saved,
    // printed, or their field left (the rating pages look at them before the record is saved).
    void levelAndLockChanged(const LevelAndLock &levelAndLock);

protected:
    // For show routines about to load another pair over a pending edit: leaves the page
    // as above. True when nothing is pending any more; false when the edit stays (its save
    // failed), and the page must keep showing it rather than load over it.
    bool leaveBeforeLoading();

    // Fills the page with a frameless scroll area and returns the widget scrolling in it,
    // for pages taller than the window.
    QWidget *scrollingContent();
    // A button "Druck" of the page, for requestPrint().
    void addPrintButton(QPushButton *button) { m_printButtons.append(button); }

    Settings &m_settings;
    const Session &m_session;
    QSqlDatabase m_db;
    CurrentPair m_pair;

private:
    LeaveOnce m_leave;
    QList<QPointer<QPushButton>> m_printButtons;
};
