#pragma once

#include "base/PagePlace.h"
#include "reports/Forms.h"
#include "reports/widgets/FormOutput.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <string_view>

class CompositeReport;
class DataPage;
class GridCellPool;
class ScrollBoxWheel;
struct Settings;
struct Session;

// The one list of the main window's pages: its tabs, and for every sub-page its place, its
// captions, the name of its show routine, how its page is made and which form its "Druck"
// prints. The general pages are a table here; the rating areas and the grids come from
// their own tables (AREAS, GRIDS), whose entries carry their place. The main window builds
// its page area from this list alone.
namespace PageRegistry {

struct Tab
{
    std::u16string_view caption;
    std::u16string_view objectName;
    std::u16string_view subPageControlName;
};

// The tabs of the page area, in the order of MainTab.
// clang-format off
inline constexpr std::array<Tab, MAIN_TAB_COUNT> TABS{{
    {u"Allgemein", u"TabAllgemein", u"PageControlAllgemein"},
    {u"Arbeitsverhalten", u"TabArbeitsverhalten", u"PageControlArbeitsverhalten"},
    {u"Sozialverhalten", u"TabSozialverhalten", u"PageControlSozialverhalten"},
    {u"Emotionalität", u"TabEmotionalitaet", u"PageControlEmotionalitaet"},
    {u"Selbstversorgung", u"TabSelbstversorgung", u"PageControlSelbstversorgung"},
    {u"Sprache", u"TabSprache", u"PageControlSprache"},
    {u"Deutsch", u"TabDeutsch", u"PageControlDeutsch"},
    {u"Mathe", u"TabMathe", u"PageControlMathe"},
    {u"Englisch", u"TabEnglisch", u"PageControlEnglisch"},
}};
// clang-format on

// What the pages are made with; everything referred to must outlive the pages.
struct Services
{
    Settings &settings;
    Session &session;
    QSqlDatabase db;
    ScrollBoxWheel *wheel = nullptr;
    GridCellPool *cellPool = nullptr;
    QStringList *chartLabels = nullptr;
    // Where the prints of the page "Extras" go besides its own files.
    report::FormOutput::Show preview = {};
    CompositeReport *composite = nullptr;
};

// Makes a sub-page's page; the caller owns it.
using PageFactory = std::function<DataPage *(const Services &services)>;

struct Entry
{
    PagePlace place;
    QString caption;
    QString sheetName; // object name of the sub-tab
    QString showRoutine; // the documented name of the page's show routine
    PageFactory make; // empty: the sub-page has no page of its own
    report::FormId form; // what "Druck" prints
    QString table; // the rating area's or the grid's table
    // A rating page prints its chart as shown.
    std::function<ChartSnapshot(const DataPage &page)> chartOf = {};
};

// Every sub-page of the page area: the general pages, the rating areas and the grids.
const QList<Entry> &entries();

// The entry at a place, or nullptr.
const Entry *entryAt(PagePlace place);

// How many sub-pages a tab has.
int subPageCount(MainTab tab);

// What "Druck" of the entry's page asks for, for the pair; schoolYear as the page names it.
report::FormRequest printRequest(const Entry &entry, const DataPage *page, const CurrentPair &pair,
                                 const QString &schoolYear);

} // namespace PageRegistry
