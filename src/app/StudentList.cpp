/*
 * Supplies the query, column titles and search rule for the list of unarchived students, and
 * leaves reading and sorting to SortedQueryModel. The fields in the statement, the titles and the
 * Column enum must keep the same order, because values are fetched by column number.
 */
#include "app/StudentList.h"

using namespace Qt::StringLiterals;

const QString StudentList::Statement = u"select ID,Vorname,Name,Geburtsdatum,Geschlecht,SchulpflichtBeginn,"
                                       u"FOERDERSCHWERPUNKT,KLASSE from SCHUELER where archiviert=0"_s;

// The titles start as the field names; the main window renames the columns it shows.
StudentList::StudentList(const QSqlDatabase &database, QObject *parent)
    : SortedQueryModel(database, Statement,
                       {u"ID"_s, u"VORNAME"_s, u"NAME"_s, u"GEBURTSDATUM"_s, u"GESCHLECHT"_s, u"SCHULPFLICHTBEGINN"_s,
                        u"FOERDERSCHWERPUNKT"_s, u"KLASSE"_s},
                       NAME, u"Die Schülerliste kann nicht gelesen werden: keine Verbindung zur Datenbank."_s, parent)
{
}

bool StudentList::matches(int row, const QString &filter) const
{
    const QStringList words = filter.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return true;
    const QString fields[] = {value(row, VORNAME).toString(), value(row, NAME).toString(),
                              value(row, KLASSE).toString()};
    // Every word must be found, but each may be in a different field: "anna 3b" matches Anna in
    // class 3b, though neither field holds both words.
    for (const QString &word : words) {
        bool found = false;
        for (const QString &field : fields)
            found = found || field.contains(word, Qt::CaseInsensitive);
        if (!found)
            return false;
    }
    return true;
}
