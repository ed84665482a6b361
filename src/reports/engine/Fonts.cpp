/*
 * Fills Qt's font substitution table from a fixed list of family pairs, once per process.
 */
#include "reports/engine/Fonts.h"

#include <QFont>
#include <QString>

#include <mutex>

namespace report {

namespace {

struct Substitution
{
    const char16_t *family;
    const char16_t *twin;
};

constexpr Substitution SUBSTITUTIONS[] = {
    {u"Arial", u"Liberation Sans"},
    {u"Calibri", u"Carlito"},
    {u"Tahoma", u"Liberation Sans"},
};

} // namespace

void installReportFonts()
{
    static std::once_flag once;
    // A second thread calling at the same time waits here until the table is filled.
    std::call_once(once, [] {
        for (const Substitution &s : SUBSTITUTIONS)
            QFont::insertSubstitution(QString::fromUtf16(s.family), QString::fromUtf16(s.twin));
    });
}

} // namespace report
