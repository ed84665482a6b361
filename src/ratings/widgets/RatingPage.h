#pragma once

#include "data/Record.h"
#include "ratings/RatingAreas.h"
#include "widgets/RecordPage.h"

#include <QStringList>

#include <array>

class ChartView;
class PageButtonBar;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class ScrollBoxWheel;

// The page of one behaviour rating area: teacher's and student's rating per item, the
// area's bar chart (or a comparison of half-years), the development course, the remark and
// the goal entry of the current pair's record. One class serves all seventeen areas, driven
// by the area's row of RatingAreas::AREAS. The page owns its record buffer and every
// control; the main window owns the page and the comparison legend it shares with the
// prints. A typed rating other than 1 to 4 is refused with a message and never stored; a
// refused save shows the database client's text and keeps the edit.
class RatingPage : public RecordPage
{
    Q_OBJECT

public:
    static constexpr int HALF_YEAR_CHOICES = 4;

    // area and slVergleich must outlive the page (an entry of AREAS does; the legend is the
    // main window's). wheel, when given, takes the page's scroll box into the scroll boxes'
    // shared wheel rule.
    RatingPage(Settings &settings, const Session &session, const QSqlDatabase &database,
               const RatingAreas::RatingArea &area, QStringList &slVergleich, ScrollBoxWheel *wheel = nullptr,
               QWidget *parent = nullptr);

    // The area's show routine (Zuverlaessigkeit_showExecute …): finds or creates the current
    // pair's record, sets the item rows for STUFE, clears the half-year choices, applies
    // GESPERRT and draws the teacher-and-student chart.
    void showPage() override;
    // "Speichern": a rating still being typed is taken (or refused) first.
    bool post() override;
    void leavePage() override;

    // The area's chart routine (Zuverlaessigkeit_Grafik_anzeigen …): saves a pending edit,
    // then draws teacher against student from the record and empties the comparison legend.
    // When the record cannot be saved or there is none, the chart stays as it was.
    void Grafik_anzeigen();
    // "anzeigen" of the comparison panel: one bar per item and chosen half-year, of the
    // rater chosen under "Auswahl"; the four choices become the comparison legend.
    void vergleich_anzeigen();

    // What the chart shows now, as values for the chart sheet: the area's table, the bars
    // and the comparison legend.
    ChartSnapshot chartSnapshot() const;

    const RatingAreas::RatingArea &area() const { return m_area; }
    QScrollArea *scrollBox() const { return m_scrollBox; }
    ChartView *chartView() const { return m_chart; }
    // Item 1 … MAX_ITEMS; rows beyond the area's items exist but are hidden.
    QLabel *itemLabel(int item) const;
    QComboBox *teacherRating(int item) const;
    QComboBox *studentRating(int item) const;
    // Choice 1 … 4, top to bottom.
    QComboBox *halfYearChoice(int choice) const;
    QWidget *developmentPanel() const { return m_developmentPanel; }
    QWidget *comparisonPanel() const { return m_comparisonPanel; }

protected:
    // After "Abbruch": the ratings and the chart of the stored record.
    void showStored() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Lays the content out for a page room pixels wide: the chart and the goal boxes span
    // it, and the right-hand column narrows where the drawn width does not fit. Never
    // narrower than narrowestContentWidth().
    void fitToWidth(int room);
    int narrowestContentWidth() const;
    struct RatingRow
    {
        QLabel *label = nullptr;
        QComboBox *teacher = nullptr;
        QComboBox *student = nullptr;
    };

    void buildRatingPanel();
    void buildTextPanels();
    void buildComparisonPanel();
    void buildGoalEntry();
    void buildButtons();
    QComboBox *addRatingBox(QWidget *parent, const QString &column, const QString &accessibleName);
    QPushButton *addButton(QWidget *parent, const QString &caption, const QString &name, const QRect &place);
    QRect scaled(const QRect &place) const;

    void setItemRows();
    void showRatings();
    void setLocked(bool locked);
    // Takes what is typed into the drop-down into the record: true when it was a rating
    // (or empty); otherwise the stored value comes back, the user is told, and false.
    bool takeRating(QComboBox *box);
    bool takeTypedRatings();
    void leaveRating(QComboBox *box);
    void takeOverPreviousYear();
    void toggleDevelopmentPanel();

    const RatingAreas::RatingArea &m_area;
    QStringList &m_slVergleich;
    QScrollArea *m_scrollBox = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_ratingPanel = nullptr;
    QWidget *m_developmentPanel = nullptr;
    QWidget *m_comparisonPanel = nullptr;
    ChartView *m_chart = nullptr;
    int m_contentHeight = 0;
    PageButtonBar *m_buttons = nullptr;
    // What narrows with the page: the panels of the right-hand column and their texts.
    QList<QWidget *> m_rightColumn;
    QList<std::pair<QLabel *, QPlainTextEdit *>> m_goalFields;
    QRadioButton *m_teacherChoice = nullptr;
    std::array<RatingRow, RatingAreas::MAX_ITEMS> m_rows {};
    std::array<QComboBox *, HALF_YEAR_CHOICES> m_halfYears {};
    // Inputs the lock disables: besides the rating panel, the four texts, remark and course.
    QList<QWidget *> m_lockedTexts;
    // A refused rating shows a message box, which takes the focus: the focus-out it causes
    // must not check the same drop-down again.
    bool m_takingRating = false;
    bool m_showing = false;
};
