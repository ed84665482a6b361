#pragma once

#include "widgets/DataPage.h"

#include <QList>
#include <QString>
#include <array>

class DateField;

class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTextEdit;

// The page "Förderziele": the support goals of the current student for one school year at
// a time, chosen by twelve year tabs counted from the student's start of compulsory
// schooling. The goals are gathered from every goal area and shown in read-only rows that
// the page builds anew for each year; each tab holds the signature date of the support
// plan and the button that prints it. The page owns every control it builds. Goal texts are
// never edited here; only a changed signature date is written, at once, to the current
// half-year's master data. A refused write shows the database client's text.
class SupportGoalsPage : public DataPage
{
    Q_OBJECT

public:
    static constexpr int FIRST_TAB = 19; // tab numbers run from 19 to 30
    static constexpr int YEAR_TABS = 12;

    SupportGoalsPage(Settings &settings, const Session &session, const QSqlDatabase &database,
                     QWidget *parent = nullptr);

    // Foerderziele_showExecute: captions the year tabs from the student's start of
    // compulsory schooling, activates the tab of the current half-year, builds its rows and
    // loads its signature date.
    void showPage() override;
    bool hasPendingChanges() const override { return false; }
    bool post() override { return true; }
    void cancel() override { }

    // Removes the rows shown and builds the rows of tab tabjahr (19 to 30), whose caption
    // becomes FOERDERZIEL_JAHR.
    void erstelle_Foerderziele(int tabjahr);
    // FOERDERZIEL_JAHR: the school year (2020/21) of the year tab shown, the one "Druck"
    // prints.
    const QString &foerderzielJahr() const { return m_foerderzielJahr; }

    QTabWidget *yearTabs() const { return m_yearTabs; }
    QScrollArea *scrollBox(int tabjahr) const { return m_scrollBoxes.at(std::size_t(tabjahr - FIRST_TAB)); }
    DateField *datePicker(int tabjahr) const { return m_pickers.at(std::size_t(tabjahr - FIRST_TAB)); }
    QPushButton *printButton(int tabjahr) const { return m_buttons.at(std::size_t(tabjahr - FIRST_TAB)); }
    // The rows shown: heading labels and the four text boxes of each row.
    const QList<QLabel *> &headingLabels() const { return LaArray; }
    const QList<QTextEdit *> &bereichBoxes() const { return RiArray_FB; }
    const QList<QTextEdit *> &zielBoxes() const { return RiArray_FZ; }
    const QList<QTextEdit *> &massnahmenBoxes() const { return RiArray_Ma; }
    const QList<QTextEdit *> &evaluationBoxes() const { return RiArray_Ev; }

    // The tab a half-year shows for a start of compulsory schooling of the form 2015/16,
    // clamped to the twelve tabs; captions of the twelve tabs for that start.
    static int tabFor(const QString &schulpflichtbeginn, const QString &schuljahr);
    static QStringList captionsFor(const QString &schulpflichtbeginn);
    // Whether a start of compulsory schooling can caption the tabs (seven characters, "2…").
    static bool validStart(const QString &schulpflichtbeginn);

private:
    void buildYearTab(int index);
    void removeRows();
    void FZ_create_La(int zeile, int tabjahr, const QString &FBereich);
    void FZ_create_Ri(int zeile, int tabjahr);
    void PageControl5Change(int index);
    void FZDateTimePicker8Change(DateField *picker);
    void Button19Click();
    void loadSignatureDate(DateField *picker);
    QWidget *rowParent(int tabjahr) const;

    QTabWidget *m_yearTabs = nullptr;
    QString m_foerderzielJahr;
    std::array<QScrollArea *, YEAR_TABS> m_scrollBoxes {};
    std::array<DateField *, YEAR_TABS> m_pickers {};
    std::array<QPushButton *, YEAR_TABS> m_buttons {};

    QList<QLabel *> LaArray;
    QList<QTextEdit *> RiArray_FB;
    QList<QTextEdit *> RiArray_FZ;
    QList<QTextEdit *> RiArray_Ma;
    QList<QTextEdit *> RiArray_Ev;
    QLabel *m_noGoals = nullptr; // says where goals come from while the tab shows none
};
