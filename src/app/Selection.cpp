#include "app/Selection.h"

using namespace Qt::StringLiterals;

namespace Selection {

namespace {

constexpr int FIRST_SCHOOL_YEAR = 2020;
constexpr int LAST_SCHOOL_YEAR = 2030;

} // namespace

QStringList schoolYears()
{
    QStringList years;
    for (int year = FIRST_SCHOOL_YEAR; year <= LAST_SCHOOL_YEAR; ++year)
        for (int half = 1; half <= 2; ++half)
            years.append(u"%1/%2-%3"_s.arg(year).arg((year + 1) % 100, 2, 10, QChar(u'0')).arg(half));
    return years;
}

QString bannerText(const QString &geschlecht, const QString &vorname, const QString &name, const QString &schuljahr)
{
    const QString title = geschlecht == u"männlich"_s ? u"Schüler: "_s : u"Schülerin: "_s;
    return title + vorname + u' ' + name + u"   Schuljahr: "_s + schuljahr;
}

QString windowTitle(const QString &vorname, const QString &name, const QString &schuljahr, const QString &version)
{
    const QString program = u"Kalvio ("_s + version + u')';
    const QString student = (vorname + u' ' + name).trimmed();
    if (student.isEmpty())
        return program;
    return u"%1 – %2 – %3"_s.arg(student, schuljahr, program);
}

} // namespace Selection
