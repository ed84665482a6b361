/*
 * Puts together the banner and title texts from the strings passed in and takes the half-year list
 * from SchoolYear, keeping no state.
 */
#include "app/Selection.h"

#include "base/SchoolYear.h"

using namespace Qt::StringLiterals;

namespace Selection {

QStringList schoolYears(QDate today)
{
    return SchoolYear::halfYears(today);
}

QString bannerText(const QString &geschlecht, const QString &vorname, const QString &name, const QString &schuljahr)
{
    const QString title = geschlecht == u"männlich"_s ? u"Schüler: "_s : u"Schülerin: "_s;
    return title + vorname + u' ' + name + u"   Schuljahr: "_s + schuljahr;
}

QString windowTitle(const QString &vorname, const QString &name, const QString &schuljahr, const QString &version)
{
    const QString program = u"Kalvio ("_s + version + u')';
    // Trimming removes the joining blank when a name is missing; with both empty nothing remains,
    // and the title is the program alone.
    const QString student = (vorname + u' ' + name).trimmed();
    if (student.isEmpty())
        return program;
    return u"%1 – %2 – %3"_s.arg(student, schuljahr, program);
}

} // namespace Selection
