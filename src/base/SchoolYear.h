#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The school half-years as the program writes them ("2026/27-1"): which one a day falls in
// and which ones the program offers. A school year begins in August; August to January are
// its first half, February to July its second. Every routine takes the day it is about, so
// that the rules hold for any date, not only for the one the computer shows.
namespace SchoolYear {

// The first school year the lists offer.
inline constexpr int FIRST_YEAR = 2020;
// How many school years after the current one the lists offer.
inline constexpr int YEARS_AHEAD = 5;

// "2026/27-1" for the school year that begins in August 2026 and its half 1 or 2.
QString text(int beginYear, int half);

// The half-year of the day: 2027-01-15 gives "2026/27-1", 2027-02-01 "2026/27-2",
// 2026-08-01 "2026/27-1".
QString halfYearOf(QDate day);

// Every half-year from "2020/21-1" to the second half of the fifth school year after the
// one of the day, first half then second.
QStringList halfYears(QDate today);

} // namespace SchoolYear
