#pragma once

#include "base/Outcome.h"

#include <QSqlError>
#include <QString>

// What the database client said when a statement or a connection failed, as an outcome:
// the client's text as its original, or NO_CONNECTION where Qt's driver gives none (it
// reports a closed connection only as a warning).
inline const QString NO_CONNECTION = QStringLiteral("Keine Verbindung zur Datenbank.");

template <typename T = void> Outcome<T> databaseFailure(const QSqlError &error)
{
    const QString text = error.text();
    if (text.trimmed().isEmpty())
        return Outcome<T>::failure(NO_CONNECTION);
    return Outcome<T>::failure(QString(), text);
}
