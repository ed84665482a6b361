#include "app/CommandLine.h"

#include "base/platform.h"

#include <span>

using namespace Qt::StringLiterals;

namespace CommandLine {

namespace {

struct Option
{
    const char16_t *shortName;
    const char16_t *longName;
    const char16_t *description;
    int (*run)(QTextStream &out);
};

int printHelp(QTextStream &out);

int printVersion(QTextStream &out)
{
    out << u"Kalvio "_s << platform::GetCurrentVersion().mid(QStringLiteral("Version ").size()) << Qt::endl;
    return 0;
}

constexpr Option OPTIONS[] = {
    {u"-h", u"--help", u"zeigt diese Hilfe und endet", &printHelp},
    {u"-v", u"--version", u"zeigt die Versionsnummer und endet", &printVersion},
};

int printHelp(QTextStream &out)
{
    out << u"Aufruf: kalvio [Option]"_s << Qt::endl
        << u"Kalvio führt die Förderpläne der Schülerinnen und Schüler einer Förderschule."_s << Qt::endl
        << u"Ohne Option startet das Programm."_s << Qt::endl
        << Qt::endl
        << u"Optionen:"_s << Qt::endl;
    for (const Option &option : OPTIONS)
        out << u"  "_s << QString::fromUtf16(option.shortName) << u", "_s
            << QString::fromUtf16(option.longName).leftJustified(12) << QString::fromUtf16(option.description)
            << Qt::endl;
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
    for (const QString &argument : arguments)
        for (const Option &option : OPTIONS)
            if (argument == QString::fromUtf16(option.shortName) || argument == QString::fromUtf16(option.longName))
                return option.run(out);
    return std::nullopt;
}

} // namespace CommandLine
