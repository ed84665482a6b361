#pragma once

#include <array>
#include <string_view>

// The forty-three goal areas, in the order in which support goals are gathered: every
// table whose rows carry a goal entry (Förderbereich, Förderziel, Maßnahmen, Evaluation),
// with the heading the support-goals page shows and the heading the support plan prints.
// Each heading ends with one blank: the record's half-year key is appended to it.
struct GoalArea
{
    int number; // 1 to 43, also the order of collection
    std::u16string_view table; // database table
    std::u16string_view screenHeading; // support-goals page
    std::u16string_view printHeading; // support plan, column FOERDERART
};

// Areas whose tables hold a second goal entry (FOERDERBEREICH2 …): the subject grids.
inline constexpr int FIRST_SUBJECT_AREA = 26;
// Phonetik I to IV and Phonologie: only for students with the speech support focus.
inline constexpr int FIRST_SPEECH_ONLY_AREA = 18;
inline constexpr int LAST_SPEECH_ONLY_AREA = 22;
// The English grids: on the support plan only while the English pages are shown.
inline constexpr int FIRST_ENGLISH_AREA = 39;

inline constexpr std::array<GoalArea, 43> GOAL_AREAS {{
    {1, u"ZUVERLAESSIGKEIT", u"Zuverlässigkeit ", u"Arbeitsverhalten: Zuverlässigkeit "},
    {2, u"MITARBEIT", u"Mitarbeit ", u"Arbeitsverhalten: Mitarbeit "},
    {3, u"LEISTUNG", u"Leistungsbereitschaft ", u"Arbeitsverhalten: Leistungsbereitschaft "},
    {4, u"TOLERANZ", u"Frustrationstoleranz ", u"Arbeitsverhalten: Frustrationstoleranz "},
    {5, u"SELBSTSTAENDIGKEIT", u"Selbstständigkeit ", u"Arbeitsverhalten: Selbstständigkeit "},
    {6, u"KOOPERATION", u"Kooperationsfähigkeit ", u"Sozialverhalten: Kooperationsfähigkeit "},
    {7, u"KOMMUNIKATION", u"Kommunikationsfähigkeit ", u"Sozialverhalten: Kommunikationsfähigkeit "},
    {8, u"REGELVERHALTEN", u"Regelverhalten ", u"Sozialverhalten: Regelverhalten "},
    {9, u"KONFLIKT", u"Konfliktverhalten ", u"Sozialverhalten: Konfliktverhalten "},
    {10, u"REFLEXION", u"Reflexionsfähigkeit ", u"Sozialverhalten: Reflexionsfähigkeit "},
    {11, u"EMOTION1", u"Emotionalität ", u"Emotionalität "},
    {12, u"KLEIDUNG", u"Kleidung ", u"Selbstversorgung: Kleidung "},
    {13, u"ERNAEHRUNG", u"Ernährung ", u"Selbstversorgung: Ernährung "},
    {14, u"SEXUALITAET", u"Sexualität ", u"Selbstversorgung: Sexualität "},
    {15, u"VERKEHR", u"Verkehr ", u"Selbstversorgung: Verkehr "},
    {16, u"FREIZEIT", u"Freizeit ", u"Selbstversorgung: Freizeit "},
    {17, u"HAUSHALT", u"Haushalt ", u"Selbstversorgung: Haushalt "},
    {18, u"SPRACHE1", u"Phonetik I ", u"Phonetik I "},
    {19, u"SPRACHE2", u"Phonetik II ", u"Phonetik II "},
    {20, u"SPRACHE3", u"Phonetik III ", u"Phonetik III "},
    {21, u"SPRACHE4", u"Phonetik IV ", u"Phonetik IV "},
    {22, u"SPRACHE5", u"Phonologie ", u"Sprache: Phonologie "},
    {23, u"SPRACHE6", u"Lexikalisch-semantische Ebene ", u"Sprache: Lexikalisch-semantische Ebene "},
    {24, u"SPRACHE7", u"Morphologie und Syntax ", u"Sprache: Morphologie und Syntax "},
    {25, u"SPRACHE8", u"Pragmatisch-kommunikative Ebene ", u"Sprache: Pragmatisch-kommunikative Ebene "},
    {26, u"DEUTSCH10", u"RS 1-10 ", u"Rechtschreibung 1-10 "},
    {27, u"DEUTSCH12", u"Deutsch 1/2 ", u"Deutsch 1/2 "},
    {28, u"DEUTSCH34", u"Deutsch 3/4 ", u"Deutsch 3/4 "},
    {29, u"DEUTSCH56", u"Deutsch 5/6 ", u"Deutsch 5/6 "},
    {30, u"DEUTSCH78", u"Deutsch 7/8 ", u"Deutsch 7/8 "},
    {31, u"DEUTSCH910", u"Deutsch 9/10 ", u"Deutsch 9/10 "},
    {32, u"MATHEZR10", u"ZR bis 10 ", u"Zahlenraum bis 10 "},
    {33, u"MATHEZR100", u"ZR bis 100 ", u"Zahlenraum bis 100 "},
    {34, u"MATHEZR1000", u"ZR bis 1.000 ", u"Zahlenraum bis 1.000 "},
    {35, u"MATHEU", u"Mathe Unterstufe ", u"Mathe Unterstufe "},
    {36, u"MATHE56", u"Mathe 5/6 ", u"Mathe 5/6 "},
    {37, u"MATHE78", u"Mathe 7/8 ", u"Mathe 7/8 "},
    {38, u"MATHE910", u"Mathe 9/10 ", u"Mathe 9/10 "},
    {39, u"ENGLISCH1", u"Englisch 1/2 ", u"Englisch 1/2 "},
    {40, u"ENGLISCH2", u"Englisch 3/4 ", u"Englisch 3/4 "},
    {41, u"ENGLISCH3", u"Englisch 5/6 ", u"Englisch 5/6 "},
    {42, u"ENGLISCH4", u"Englisch 7/8 ", u"Englisch 7/8 "},
    {43, u"ENGLISCH5", u"Englisch 9/10 ", u"Englisch 9/10 "},
}};
