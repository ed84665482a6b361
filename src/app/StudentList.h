#pragma once

#include "data/SortedQueryModel.h"

// The main window's list of students who are not archived, sorted by NAME until another
// column is chosen; loading, sorting and failure behave as in SortedQueryModel.
class StudentList : public SortedQueryModel
{
    Q_OBJECT

public:
    // The result columns of the statement, in its order.
    enum Column {
        ID,
        VORNAME,
        NAME,
        GEBURTSDATUM,
        GESCHLECHT,
        SCHULPFLICHTBEGINN,
        FOERDERSCHWERPUNKT,
        KLASSE,
        ColumnCount
    };

    static const QString Statement;

    explicit StudentList(const QSqlDatabase &database, QObject *parent = nullptr);

    // Whether the row matches a search text: every word of it, ignoring case, is part of
    // the first name, the name or the class. An empty text matches every row.
    bool matches(int row, const QString &filter) const;
};
