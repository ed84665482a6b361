#pragma once

#include <array>
#include <string_view>

// The fixed texts of one competency grid: up to four headings, up to nineteen column
// headings and up to 19 × 8 item statements. Entries a grid does not use are empty; an
// empty item gives an empty cell that cannot be marked. The texts are the program's own
// catalogue, the same for every student and year, and are kept exactly (trailing blanks
// included).
struct Catalogue
{
    static constexpr int MAX_HEADINGS = 4;
    static constexpr int MAX_COLUMNS = 19;
    static constexpr int MAX_ROWS = 8;

    std::array<std::u16string_view, MAX_HEADINGS> headings {};
    std::array<std::u16string_view, MAX_COLUMNS> columnHeadings {};
    // items[column - 1][row - 1]
    std::array<std::array<std::u16string_view, MAX_ROWS>, MAX_COLUMNS> items {};
};

// The catalogue routines, one per grid; each returns its grid's constant catalogue.
const Catalogue &hole_Deutsch10();
const Catalogue &hole_Deutsch12();
const Catalogue &hole_Deutsch34();
const Catalogue &hole_Deutsch56();
const Catalogue &hole_Deutsch78();
const Catalogue &hole_Deutsch910();
const Catalogue &hole_MatheZR10();
const Catalogue &hole_MatheZR100();
const Catalogue &hole_MatheZR1000();
const Catalogue &hole_MatheU();
const Catalogue &hole_Mathe56();
const Catalogue &hole_Mathe78();
const Catalogue &hole_Mathe910();
const Catalogue &hole_Sprache1();
const Catalogue &hole_Sprache2();
const Catalogue &hole_Sprache3();
const Catalogue &hole_Sprache4();
const Catalogue &hole_Sprache5();
const Catalogue &hole_Sprache6();
const Catalogue &hole_Sprache7();
const Catalogue &hole_Sprache8();
const Catalogue &hole_Englisch1();
const Catalogue &hole_Englisch2();
const Catalogue &hole_Englisch3();
const Catalogue &hole_Englisch4();
const Catalogue &hole_Englisch5();
