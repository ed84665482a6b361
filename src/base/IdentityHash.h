#pragma once

#include <QDate>
#include <QString>

// Hashwert_8 of first name + name + birth date as dd.MM.yyyy, joined without separators;
// an invalid date counts as empty text. Import recognises a student by this value, and the
// upgrade of older databases fills it in, so it must be computed the same way everywhere.
QString identityHash(const QString &vorname, const QString &name, QDate birth);
