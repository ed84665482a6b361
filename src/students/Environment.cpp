/*
 * Loads or creates a student's row of environment texts and finds texts that its columns cannot
 * hold. The life-history model only names its table and columns here and leaves the row handling
 * to StudentRowsModel.
 */
#include "students/Environment.h"

#include "base/Session.h"
#include "data/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString text(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

} // namespace

namespace Environment {

Outcome<bool> Umfeld_showExecute(Record &umfeld, const CurrentPair &pair)
{
    umfeld.cancel();
    return umfeld.findOrCreateForStudent(pair.SCHUELER_ID, pair.SCHULJAHR);
}

bool fitsLatin1(QStringView text)
{
    // ß (U+00DF) passes and € (U+20AC) does not. An emoji fails through its surrogates, which both
    // lie above 0xFF; an empty text passes.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

QString unstorableTextMessage(const Record &umfeld)
{
    // The search ends at the first unfit text, so the message names one field even when several
    // are affected.
    for (const TextField &field : TEXT_FIELDS) {
        if (!fitsLatin1(umfeld.value(field.column).toString()))
            return u"Das Feld \"%1\" enthält Zeichen, die nicht gespeichert werden können (zum Beispiel € oder "
                   u"Emojis). Bitte ändern Sie den Text; es wurde nichts gespeichert."_s.arg(text(field.label));
    }
    return {};
}

} // namespace Environment

LifeHistoryModel::LifeHistoryModel(const QSqlDatabase &database, QObject *parent)
    : StudentRowsModel(database, u"LEBENSLAUF"_s, COLUMNS, parent)
{
}

int LifeHistoryModel::appendRow()
{
    return appendToList(newRow());
}
