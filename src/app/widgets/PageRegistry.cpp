/*
 * Builds one sorted list of sub-pages from three tables and answers lookups on it. makeEntries()
 * turns each row of GENERAL_PAGES, AREAS and GRIDS into an Entry whose factory makes the page only
 * when called with Services, so building the list creates no page. entries() keeps the list for
 * the rest of the run; entryAt() and subPageCount() search it, and printRequest() combines an
 * entry with a pair and school year.
 */
#include "app/widgets/PageRegistry.h"

#include "goals/widgets/SupportGoalsPage.h"
#include "grids/GridModel.h"
#include "grids/widgets/GridPage.h"
#include "ratings/RatingAreas.h"
#include "ratings/widgets/RatingPage.h"
#include "reports/widgets/ExtrasPage.h"
#include "students/widgets/EnvironmentPage.h"
#include "students/widgets/MasterDataPage.h"

#include <algorithm>

namespace PageRegistry {

namespace {

QString text(std::u16string_view s)
{
    // The length is passed along because a view need not end in a zero.
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

using MakePage = DataPage *(*)(const Services &services);

struct GeneralPage
{
    PagePlace place;
    std::u16string_view caption;
    std::u16string_view sheetName;
    std::u16string_view showRoutine;
    MakePage make; // nullptr: no page of its own
    report::FormId form;
};

DataPage *makeMasterDataPage(const Services &s)
{
    return new MasterDataPage(s.settings, s.session, s.db);
}
DataPage *makeEnvironmentPage(const Services &s)
{
    return new EnvironmentPage(s.settings, s.session, s.db);
}
DataPage *makeSupportGoalsPage(const Services &s)
{
    return new SupportGoalsPage(s.settings, s.session, s.db);
}
DataPage *makeExtrasPage(const Services &s)
{
    auto *page = new report::ExtrasPage(s.settings, s.session, s.db);
    page->setPrintTargets(s.preview, s.composite);
    return page;
}

// The pages of the tab "Allgemein".
// clang-format off
constexpr GeneralPage GENERAL_PAGES[] = {
    {{MainTab::Allgemein, 0}, u"Stammblatt", u"TabStammblatt", u"Stammdaten_showExecute", &makeMasterDataPage, report::FormId::MasterDataSheet},
    {{MainTab::Allgemein, 1}, u"Kind-Umfeld-Analyse", u"TabUmfeld", u"Umfeld_showExecute", &makeEnvironmentPage, report::FormId::EnvironmentSheet},
    {{MainTab::Allgemein, 2}, u"Förderziele", u"TabFoerderziele", u"Foerderziele_showExecute", &makeSupportGoalsPage, report::FormId::SupportPlan},
    {{MainTab::Allgemein, 3}, u"Extras", u"TabExtras", u"Beiblatt_showExecute", &makeExtrasPage, report::FormId::SupplementSheet},
};
// clang-format on

QList<Entry> makeEntries()
{
    QList<Entry> list;
    for (const GeneralPage &page : GENERAL_PAGES) {
        PageFactory make;
        // A row without a maker leaves the std::function empty, so it can be tested before it is
        // called.
        if (page.make)
            make = page.make;
        list.append(
            {page.place, text(page.caption), text(page.sheetName), text(page.showRoutine), make, page.form, QString()});
    }
    // The factory lambda refers to the table's own element, not to a copy, so it still works after
    // the loop has ended, as long as AREAS exists.
    for (const RatingAreas::RatingArea &area : RatingAreas::AREAS)
        list.append({area.place, text(area.caption), text(area.sheetName), text(area.showRoutine),
                     [&area](const Services &s) -> DataPage * {
                         // chartLabels is nullptr by default and is dereferenced here, so it must
                         // be set before a rating page is made.
                         return new RatingPage(s.settings, s.session, s.db, area, *s.chartLabels, s.wheel);
                     },
                     report::FormId::ChartSheet, text(area.table),
                     // The registry made the page, so it knows its kind.
                     [](const DataPage &page) { return static_cast<const RatingPage &>(page).chartSnapshot(); }});
    for (const GridMember &member : GRIDS)
        list.append({member.place, text(member.caption), text(member.sheetName), text(member.showRoutine),
                     [&member](const Services &s) -> DataPage * {
                         return new GridPage(s.settings, s.session, s.db, member, s.wheel, s.cellPool);
                     },
                     report::FormId::GridSheet, text(member.table)});
    // Orders by tab first, then by position within the tab: (0, 3) comes before (1, 0). The sort
    // is not stable, so two entries with the same place would end up in no fixed order.
    std::sort(list.begin(), list.end(), [](const Entry &a, const Entry &b) {
        return std::pair(a.place.tabIndex(), a.place.subTab) < std::pair(b.place.tabIndex(), b.place.subTab);
    });
    return list;
}

} // namespace

const QList<Entry> &entries()
{
    // Built on the first call and not changed afterwards, so the pointers entryAt() returns into
    // it stay valid until the program's static objects are destroyed.
    static const QList<Entry> list = makeEntries();
    return list;
}

const Entry *entryAt(PagePlace place)
{
    for (const Entry &entry : entries())
        if (entry.place == place)
            return &entry;
    return nullptr;
}

int subPageCount(MainTab tab)
{
    return int(std::count_if(entries().begin(), entries().end(),
                             [tab](const Entry &entry) { return entry.place.tab == tab; }));
}

report::FormRequest printRequest(const Entry &entry, const DataPage *page, const CurrentPair &pair,
                                 const QString &schoolYear)
{
    report::FormRequest request {entry.form, pair, schoolYear, entry.table};
    // Only rating entries set chartOf. Its cast is unchecked, so the page must be one this entry's
    // factory made; with a null page the request keeps its default chart.
    if (entry.chartOf && page)
        request.chart = entry.chartOf(*page);
    return request;
}

} // namespace PageRegistry
