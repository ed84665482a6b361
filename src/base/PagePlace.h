#pragma once

// The tabs of the main window's page area, in their order, and the place of a page in it.
// The page tables (general pages, rating areas, grids) give each page its place; the main
// window builds its tabs from them.
enum class MainTab {
    Allgemein,
    Arbeitsverhalten,
    Sozialverhalten,
    Emotionalitaet,
    Selbstversorgung,
    Sprache,
    Deutsch,
    Mathe,
    Englisch,
};

inline constexpr int MAIN_TAB_COUNT = int(MainTab::Englisch) + 1;

struct PagePlace
{
    MainTab tab;
    int subTab; // position among the tab's sub-pages, from 0

    constexpr int tabIndex() const { return int(tab); }
    constexpr bool operator==(const PagePlace &) const = default;
};
