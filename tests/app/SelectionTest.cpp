/*
 * Checks the lists and display texts that Selection and StudentPair build from plain arguments;
 * each test stands alone and compares against literal results, so a changed separator or space
 * fails here.
 */
#include "app/Selection.h"
#include "students/StudentPair.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Selection, schoolYearsRunFromFirstHalfOf2020To2030InHalfYearOrder)
{
    // In the school year 2025/26 the list reaches five years ahead, to 2030/31.
    const QStringList years = Selection::schoolYears(QDate(2025, 9, 1));
    // Eleven school years, 2020/21 to 2030/31, with two halves each give 22 entries.
    ASSERT_EQ(years.size(), 22);
    EXPECT_EQ(years.mid(0, 4), (QStringList {u"2020/21-1"_s, u"2020/21-2"_s, u"2021/22-1"_s, u"2021/22-2"_s}));
    EXPECT_EQ(years.last(), u"2030/31-2"_s);
    // Nine characters: four for the year, a slash, two for the following year, a hyphen and the
    // half.
    for (const QString &y : years)
        EXPECT_EQ(y.size(), 9) << y.toStdString();
}

TEST(Selection, speechSupportNeedsSqAsAWholeWord)
{
    struct Case
    {
        const char16_t *foci;
        bool speech;
    };
    // SQL and LSQ contain the letters only inside a longer word, the double space must not hide
    // the SQ after it, and lower case does not count.
    const Case cases[] = {
        {u"SQ", true},   {u"L SQ", true}, {u"SQ ES", true}, {u"L SQ ES", true}, {u"ES  SQ", true},
        {u"SQL", false}, {u"LSQ", false}, {u"", false},     {u"L ES", false},   {u"sq", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StudentPair::hasSpeechSupport(QStringView(c.foci)), c.speech)
            << QString::fromUtf16(c.foci).toStdString();
}

TEST(Selection, bannerAddressesBoysAsSchuelerAndEveryoneElseAsSchuelerin)
{
    EXPECT_EQ(Selection::bannerText(u"männlich"_s, u"Tom"_s, u"Tal"_s, u"2021/22-1"_s),
              u"Schüler: Tom Tal   Schuljahr: 2021/22-1"_s);
    // The match is exact: a null string, a capital M or a trailing space already gives the
    // feminine form.
    for (const QString &other : {u"weiblich"_s, QString(), u"Männlich"_s, u"männlich "_s})
        EXPECT_EQ(Selection::bannerText(other, u"Ida"_s, u"Iser"_s, u"2020/21-2"_s),
                  u"Schülerin: Ida Iser   Schuljahr: 2020/21-2"_s)
            << other.toStdString();
}

TEST(Selection, windowTitleNamesTheStudentAndHalfYearInFront)
{
    EXPECT_EQ(Selection::windowTitle(u"Anna"_s, u"Becker"_s, u"2021/22-1"_s, u"Version 1.4.2"_s),
              u"Anna Becker – 2021/22-1 – Kalvio (Version 1.4.2)"_s);
    // With all three parts empty, their dashes disappear too.
    EXPECT_EQ(Selection::windowTitle({}, {}, {}, u"Version 1.4.2"_s), u"Kalvio (Version 1.4.2)"_s);
}

} // namespace
