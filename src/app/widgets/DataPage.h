#pragma once

#include <QSqlDatabase>
#include <QWidget>

struct Settings;
struct Session;

// A sub-page of the main window that edits data of the current student and half-year.
// The main window calls showPage() whenever the page becomes active or the current pair
// changes, and leavePage() when the focus leaves the page; leaving saves pending edits
// without asking unless a page says otherwise. A failed save shows the database client's
// text and keeps the edit.
class DataPage : public QWidget
{
    Q_OBJECT

public:
    DataPage(Settings &settings, Session &session, const QSqlDatabase &database, QWidget *parent = nullptr);

    // Loads (or creates) what the page shows for the current pair.
    virtual void showPage() = 0;
    virtual bool hasPendingChanges() const = 0;
    // Saves pending edits; false (after telling the user) when the database refuses.
    virtual bool post() = 0;
    virtual void cancel() = 0;
    // Called when the focus leaves the page: saves pending edits.
    virtual void leavePage();
    // Before the page's form is printed: with pending edits, "Daten speichern?" — "Ja" saves,
    // "Nein" drops them — so the print shows what is stored. False when the save failed
    // (the user has been told); the print then does not run.
    bool saveBeforePrinting();

protected:
    // Fills the page with a frameless scroll area and returns the widget scrolling in it,
    // for pages taller than the window.
    QWidget *scrollingContent();

    Settings &m_settings;
    Session &m_session;
    QSqlDatabase m_db;
};
