/*
 * Checks the program's arguments against one table whose run pointer splits the options in two:
 * those with a function are answered at once, those without belong to the print of all forms.
 * answer runs the first kind, refuseUnknown lets only that kind and Qt's own options pass, and
 * parsePrintAll accepts only the second kind and gathers the values in a PrintAllRequest. These
 * functions share nothing but constant tables, and each walks the argument list by itself.
 */
#include "app/CommandLine.h"

#include "app/Selection.h"
#include "base/platform.h"

#include <algorithm>
#include <span>

using namespace Qt::StringLiterals;

namespace CommandLine {

namespace {

struct Option
{
    const char16_t *shortName;
    const char16_t *longName;
    const char16_t *description;
    int (*run)(QTextStream &out); // nullptr: an option of the print of all forms
    const char16_t *value = u""; // what the option takes, as the help names it
};

// Declared ahead of the table because each needs the other: OPTIONS holds this function's address,
// and the function lists the rows of OPTIONS.
int printHelp(QTextStream &out);

const QString USAGE = u"Aufruf: kalvio [Option]\n"
                      "       kalvio --print-all [--student ID] --year JAHR (--pdf DATEI | --rtf DATEI)"_s;

int printVersion(QTextStream &out)
{
    // The leading "Version " is cut off by its length, so "Version 1.4.2" is printed as "Kalvio
    // 1.4.2".
    out << u"Kalvio "_s << platform::GetCurrentVersion().mid(QStringLiteral("Version ").size()) << Qt::endl;
    return 0;
}

// The order of the rows is the order of the help text. An empty short name means there is only the
// long form; a non-empty value makes parsePrintAll take the following argument as well.
constexpr Option OPTIONS[] = {
    {u"-h", u"--help", u"zeigt diese Hilfe und endet", &printHelp},
    {u"-v", u"--version", u"zeigt die Versionsnummer und endet", &printVersion},
    {u"", u"--print-all", u"schreibt alle Formulare ohne Fenster in eine Datei (mit --year und --pdf oder --rtf)",
     nullptr},
    {u"", u"--student", u"nur die Formulare dieses Schülers (sonst alle nicht archivierten)", nullptr, u"ID"},
    {u"", u"--year", u"das Schulhalbjahr, z. B. 2021/22-1", nullptr, u"JAHR"},
    {u"", u"--pdf", u"schreibt eine PDF-Datei", nullptr, u"DATEI"},
    {u"", u"--rtf", u"schreibt eine RTF-Datei", nullptr, u"DATEI"},
};

QString text(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// The options Qt's application object takes for itself (a session manager restarts the
// program with -session); with a value unless noted. Qt accepts them with one or two dashes
// and a value after a blank or after "=".
struct QtOption
{
    const char16_t *name;
    bool takesValue;
};

constexpr QtOption QT_OPTIONS[] = {
    {u"platform", true},
    {u"platformpluginpath", true},
    {u"platformtheme", true},
    {u"plugin", true},
    {u"qwindowgeometry", true},
    {u"qwindowicon", true},
    {u"qwindowtitle", true},
    {u"geometry", true},
    {u"title", true},
    {u"display", true},
    {u"name", true},
    {u"session", true},
    {u"style", true},
    {u"stylesheet", true},
    {u"visual", true},
    {u"qmljsdebugger", false},
    {u"reverse", false},
    {u"widgetcount", false},
    {u"nograb", false},
    {u"dograb", false},
    {u"sync", false},
};

// The Qt option the argument names, or nullptr.
const QtOption *qtOptionNamed(const QString &argument)
{
    // Two dashes are first reduced to one, then the dash and everything from "=" on are dropped:
    // "--platform=offscreen" becomes "platform". An argument without a dash names no option, even
    // if its text equals one in the table.
    QString name = argument;
    if (name.startsWith(u"--"))
        name.remove(0, 1);
    if (!name.startsWith(u'-'))
        return nullptr;
    name = name.mid(1).section(u'=', 0, 0);
    for (const QtOption &option : QT_OPTIONS)
        if (name == QString::fromUtf16(option.name))
            return &option;
    return nullptr;
}

const Option *optionNamed(const QString &name)
{
    // Only the exact spelling matches, so "--year=2021/22-1" is no option here; the value has to
    // be an argument of its own. Without the test for an empty short name, an empty argument would
    // match the first row that has none, "--print-all".
    for (const Option &option : OPTIONS)
        if (name == text(option.longName) || (!text(option.shortName).isEmpty() && name == text(option.shortName)))
            return &option;
    return nullptr;
}

int printHelp(QTextStream &out)
{
    out << USAGE << Qt::endl
        << u"Kalvio führt die Förderpläne der Schülerinnen und Schüler einer Förderschule."_s << Qt::endl
        << u"Ohne Option startet das Programm."_s << Qt::endl
        << Qt::endl
        << u"Optionen:"_s << Qt::endl;
    // The descriptions start in one column, behind the longest option.
    const auto nameOf = [](const Option &option) {
        const QString value = text(option.value);
        return value.isEmpty() ? text(option.longName) : text(option.longName) + u' ' + value;
    };
    qsizetype width = 0;
    // The longest entry is "--student ID" with 12 characters, so with the 2 added below each name
    // is padded to 14.
    for (const Option &option : OPTIONS)
        width = std::max(width, nameOf(option).size());
    for (const Option &option : OPTIONS) {
        const QString shortName = text(option.shortName);
        // The four blanks stand in for "-h, ", which keeps the long names aligned in rows without
        // a short one.
        out << u"  "_s << (shortName.isEmpty() ? u"    "_s : shortName + u", "_s)
            << nameOf(option).leftJustified(width + 2) << text(option.description) << Qt::endl;
    }
    return 0;
}

} // namespace

QStringList arguments(int argc, char **argv)
{
    QStringList list;
    for (int i = 1; i < argc; ++i)
        list.append(QString::fromLocal8Bit(argv[i]));
    return list;
}

std::optional<int> answer(const QStringList &arguments, QTextStream &out)
{
    // The first match in the order of the arguments decides: "-v -h" prints the version and never
    // reaches the help.
    for (const QString &argument : arguments)
        if (const Option *option = optionNamed(argument); option && option->run)
            return option->run(out);
    return std::nullopt;
}

std::optional<int> refuseUnknown(const QStringList &arguments, QTextStream &err)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (const QtOption *option = qtOptionNamed(argument)) {
            // In "-platform offscreen" the value is an argument of its own and must be skipped, or
            // it would be refused as unknown; "-platform=offscreen" carries it along. If the value
            // is missing at the end, the extra step merely ends the loop.
            if (option->takesValue && !argument.contains(u'='))
                ++i;
            continue;
        }
        if (const Option *option = optionNamed(argument); option && option->run)
            continue;
        err << u"Unbekannte Option: %1 (kalvio --help zeigt die Optionen)"_s.arg(argument) << Qt::endl
            << USAGE << Qt::endl;
        return 2;
    }
    return std::nullopt;
}

bool wantsPrintAll(const QStringList &arguments)
{
    return arguments.contains(u"--print-all"_s);
}

Outcome<PrintAllRequest> parsePrintAll(const QStringList &arguments)
{
    const auto fail = [](const QString &text) { return Outcome<PrintAllRequest>::failure(text); };
    PrintAllRequest request;
    QStringList seen;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &name = arguments[i];
        const Option *option = optionNamed(name);
        // Help and version are refused here too, as are Qt's own options, which this function does
        // not look up.
        if (!option || option->run)
            return fail(u"Unbekannte Option: %1 (kalvio --help zeigt die Optionen)"_s.arg(name));
        // Values never enter seen, so a file name may equal an earlier value without counting as a
        // doubled option.
        if (seen.contains(name))
            return fail(u"Die Option %1 ist doppelt angegeben."_s.arg(name));
        seen.append(name);
        if (text(option->value).isEmpty())
            continue;
        // "--pdf --rtf": the next option is no value (it would become a file named "--rtf").
        if (i + 1 >= arguments.size() || optionNamed(arguments[i + 1]))
            return fail(u"Der Option %1 fehlt ihr Wert (%2)."_s.arg(name, text(option->value)));
        // Moving i onto the value keeps the next round from reading it as an option.
        const QString value = arguments[++i];
        if (name == u"--student") {
            bool ok = false;
            // Text such as "12a" fails the conversion, while "0" and "-3" convert but are turned
            // away by the range test. Whether the student exists is not checked here.
            const int id = value.toInt(&ok);
            if (!ok || id <= 0)
                return fail(u"Die Schülernummer %1 ist keine gültige Nummer."_s.arg(value));
            request.student = id;
        } else if (name == u"--year") {
            // The list depends on today's date, so a half-year refused now can be accepted in a
            // later school year.
            if (!Selection::schoolYears(QDate::currentDate()).contains(value))
                return fail(u"Das Schulhalbjahr %1 gibt es nicht (z. B. 2021/22-1)."_s.arg(value));
            request.year = value;
        } else {
            // A repeated "--pdf" has already been refused above; this catches one "--pdf" together
            // with one "--rtf", which share the field file.
            if (!request.file.isEmpty())
                return fail(u"Bitte nur eine Datei angeben: --pdf oder --rtf."_s);
            request.rtf = name == u"--rtf";
            request.file = value;
        }
    }
    // Checked only after the loop because the options may come in any order. A missing "--student"
    // is no failure: student stays unset, which stands for all who are not archived.
    if (request.year.isEmpty())
        return fail(u"Bitte das Schulhalbjahr mit --year angeben (z. B. 2021/22-1)."_s);
    if (request.file.isEmpty())
        return fail(u"Bitte die Datei mit --pdf oder --rtf angeben."_s);
    return request;
}

} // namespace CommandLine
