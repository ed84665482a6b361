// Tests of the school half-years: which one a day falls in and which ones are offered.
#include "base/SchoolYear.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(SchoolYear, AugustToJanuaryIsTheFirstHalfAndFebruaryToJulyTheSecond)
{
    const struct
    {
        QDate day;
        QString halfYear;
    } cases[] = {
        {QDate(2026, 8, 1), u"2026/27-1"_s},  {QDate(2026, 12, 15), u"2026/27-1"_s},
        {QDate(2027, 1, 1), u"2026/27-1"_s},  {QDate(2027, 1, 31), u"2026/27-1"_s},
        {QDate(2027, 2, 1), u"2026/27-2"_s},  {QDate(2027, 7, 31), u"2026/27-2"_s},
        {QDate(2031, 8, 1), u"2031/32-1"_s},  {QDate(2099, 9, 1), u"2099/00-1"_s},
        {QDate(2000, 1, 15), u"1999/00-1"_s}, {QDate(2009, 5, 5), u"2008/09-2"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SchoolYear::halfYearOf(c.day), c.halfYear) << c.day.toString(Qt::ISODate).toStdString();
}

TEST(SchoolYear, ListRunsFrom2020ToFiveSchoolYearsAfterTodaysAndHoldsToday)
{
    const struct
    {
        QDate today;
        QString last;
    } cases[] = {
        {QDate(2026, 12, 15), u"2031/32-2"_s},
        {QDate(2027, 1, 15), u"2031/32-2"_s},
        {QDate(2027, 8, 1), u"2032/33-2"_s},
        {QDate(2031, 8, 1), u"2036/37-2"_s},
        {QDate(2031, 7, 31), u"2035/36-2"_s},
        // A clock before 2020 still gets the lists from 2020/21 on.
        {QDate(2019, 3, 1), u"2025/26-2"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        const QStringList years = SchoolYear::halfYears(c.today);
        ASSERT_GE(years.size(), 2);
        EXPECT_EQ(years.first(), u"2020/21-1"_s);
        EXPECT_EQ(years.at(1), u"2020/21-2"_s);
        EXPECT_EQ(years.last(), c.last);
        if (c.today.year() >= 2020) {
            EXPECT_TRUE(years.contains(SchoolYear::halfYearOf(c.today)));
        }
        // Each school year once, its first half before its second, without gaps.
        for (qsizetype i = 0; i < years.size(); ++i)
            EXPECT_EQ(years.at(i), SchoolYear::text(2020 + int(i / 2), int(i % 2) + 1));
    }
}

} // namespace
