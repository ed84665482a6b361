/*
 * Answers questions about the constant table AREAS: it finds an area by key or table name, lists
 * the labels of its items for a level, and builds the rating column names. It also checks ratings
 * typed by the user. Nothing is stored between calls, and the area pointers handed out point into
 * AREAS itself, so they stay valid for the whole run and must not be deleted.
 */
#include "ratings/RatingAreas.h"

#include "base/SchoolYear.h"

using namespace Qt::StringLiterals;

namespace RatingAreas {

namespace {

QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

} // namespace

const RatingArea *findByKey(QStringView key)
{
    // Keys must match exactly, including letter case, unlike table names below.
    for (const RatingArea &area : AREAS)
        if (key == area.key)
            return &area;
    return nullptr;
}

const RatingArea *findByTable(QStringView table)
{
    for (const RatingArea &area : AREAS)
        if (table.compare(area.table, Qt::CaseInsensitive) == 0)
            return &area;
    return nullptr;
}

QStringList hole_Textfelder(const QString &key, const QString &stufe, Outcome<> *outcome)
{
    const RatingArea *area = findByKey(key);
    if (!area) {
        // Written only on failure; after a success the caller's outcome keeps whatever it held
        // before.
        if (outcome)
            *outcome = Outcome<>::failure(u"hole_Felder "_s + key + u" nicht gefunden"_s);
        return {};
    }
    return chartLabels(*area, stufe);
}

QStringList chartLabels(const RatingArea &area, QStringView stufe)
{
    QStringList labels;
    for (const RatingItem &item : area.itemsFor(stufe))
        labels.append(str(item.chartLabel));
    return labels;
}

QStringList pageLabels(const RatingArea &area, QStringView stufe)
{
    QStringList labels;
    for (const RatingItem &item : area.itemsFor(stufe))
        labels.append(str(item.label));
    return labels;
}

QString teacherColumn(int item)
{
    return u"FELDL"_s + QString::number(item);
}

QString studentColumn(int item)
{
    return u"FELDS"_s + QString::number(item);
}

Outcome<QVariant> parseRating(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QVariant();
    // Only the digits offered in the list: "+2", "02" or "3.0" are not what the drop-down shows.
    if (text.size() == 1) {
        // The distance from '0' is the digit's value: "3" gives 3, while "x" gives 72 and falls
        // outside the range, as do "0" and "5".
        const int rating = text.at(0).unicode() - u'0';
        if (rating >= LOWEST_RATING && rating <= HIGHEST_RATING)
            return QVariant(rating);
    }
    return Outcome<QVariant>::failure(
        u"„%1“ ist keine gültige Bewertung. Bitte 1, 2, 3 oder 4 eingeben oder das Feld leer lassen."_s.arg(text));
}

QStringList comparisonHalfYears(QDate today)
{
    return SchoolYear::halfYears(today);
}

} // namespace RatingAreas
