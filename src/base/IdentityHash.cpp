/*
 * Hashes one joined text: "Anna", "Kern" and 2 March 2010 give "AnnaKern02.03.2010".
 */
#include "base/IdentityHash.h"

#include "base/Utils.h"

using namespace Qt::StringLiterals;

QString identityHash(const QString &vorname, const QString &name, QDate birth)
{
    const QString date = birth.isValid() ? birth.toString(u"dd.MM.yyyy"_s) : QString();
    return Hashwert_8(QString(vorname + name + date));
}
