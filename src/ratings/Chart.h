#pragma once

#include "base/Outcome.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

class QPainter;

// The bar chart of a rating area: what it shows (title and bars) and how it is drawn.
// The same painter draws on the screen and into a printer or PDF, so a printed chart
// matches the screen by construction. No widgets here.
namespace Chart {

// Teacher / first compared half-year, student / second, third, fourth.
QColor barColour(int series);

struct Bar
{
    double value = 0; // the rating, 0 … 4; an empty rating counts as 0
    QColor colour;
    QString label; // shown under the bar; a carriage return starts a new line
};

struct Data
{
    QString title;
    QList<Bar> bars;
};

// The teacher-and-student chart of one record: for each item n (1 … labels.size()) a red
// bar of FELDL<n> carrying label n, then a blue bar of FELDS<n> without label.
// teacher[n-1] and student[n-1] are the stored values (null counts as 0).
Data teacherAndStudent(const QString &title, const QStringList &labels, const QVariantList &teacher,
                       const QVariantList &student);

// The comparison of up to four half-years of one student in one rating table: for each
// item, one bar per choice (in choice order, coloured by the choice's position) for which
// the choice is not empty and the student has a record; only choice 1's bar carries the
// item's label. teacher chooses FELDL (true) or FELDS (false). A failure for a table that is
// not a rating table or lacks a column, and on a database error.
Outcome<Data> comparison(const QSqlDatabase &db, const QString &table, int schuelerId, const QString &title,
                         const QStringList &labels, bool teacher, const QStringList &choices);

// The lines a bar label is shown in: broken at each carriage return (also "\r\n" and a
// bare "\n", which imported texts bring along). An empty label has no lines.
QStringList labelLines(const QString &label);

// Draws the chart into rect: title, vertical axis 0 to 4 in steps of 1, flat bars in
// order, labels under their bars (broken at carriage returns), no value marks. legend, when
// not empty, names the series in series order ("Lehrer", "Schüler" or the compared
// half-years); empty entries are left out.
void paint(QPainter &painter, const QRectF &rect, const Data &data, const QStringList &legend = {});

} // namespace Chart

// What a rating page's chart shows at the moment of printing, as values: the area's table,
// the bars and title, and the comparison legend slVergleich (empty for teacher against
// student, else the four half-year choices).
struct ChartSnapshot
{
    QString table;
    Chart::Data chart;
    QStringList slVergleich;
};
