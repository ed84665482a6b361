/*
 * Turns dates into half-year labels; the single label and the list share the same year rule and
 * formatter.
 */
#include "base/SchoolYear.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace SchoolYear {

namespace {

constexpr int FIRST_MONTH_OF_YEAR = 8; // August
constexpr int FIRST_MONTH_OF_SECOND_HALF = 2; // February

int beginYearOf(QDate day)
{
    // January to July belong to the year begun the August before: 2027-01-15 gives 2026.
    return day.month() >= FIRST_MONTH_OF_YEAR ? day.year() : day.year() - 1;
}

} // namespace

QString text(int beginYear, int half)
{
    // Modulo and zero padding keep the second year at two digits: 2099 gives "2099/00-1".
    return u"%1/%2-%3"_s.arg(beginYear).arg((beginYear + 1) % 100, 2, 10, QChar(u'0')).arg(half);
}

QString halfYearOf(QDate day)
{
    const bool secondHalf = day.month() >= FIRST_MONTH_OF_SECOND_HALF && day.month() < FIRST_MONTH_OF_YEAR;
    return text(beginYearOf(day), secondHalf ? 2 : 1);
}

QStringList halfYears(QDate today)
{
    // A computer whose clock lies before 2020 still gets the years up to 2020/21 + 5.
    const int last = std::max(beginYearOf(today), FIRST_YEAR) + YEARS_AHEAD;
    QStringList years;
    for (int year = FIRST_YEAR; year <= last; ++year)
        years << text(year, 1) << text(year, 2);
    return years;
}

} // namespace SchoolYear
