#include "reports/PrintConventions.h"

#include "base/Session.h"
#include "base/Settings.h"
#include "base/platform.h"
#include "data/Record.h"
#include "reports/engine/TextLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

using namespace Qt::StringLiterals;

namespace report {

namespace {

constexpr const char16_t *LOGO_EXTENSIONS[] = {u".JPG", u".JPEG", u".PNG", u".BMP", u".WMF", u".EMF", u".ICO"};

// Header values in their order: the variable and master-data column, and the setting.
struct HeaderField
{
    const char16_t *name;
    QString SchoolHeader::*value;
    QString Settings::*setting;
};

const HeaderField HEADER_FIELDS[] = {
    {u"SCHULE", &SchoolHeader::SCHULE, &Settings::SCHULE},
    {u"SCHULTEXT1", &SchoolHeader::SCHULTEXT1, &Settings::SCHULTEXT1},
    {u"SCHULTEXT2", &SchoolHeader::SCHULTEXT2, &Settings::SCHULTEXT2},
    {u"SCHULTEXT3", &SchoolHeader::SCHULTEXT3, &Settings::SCHULTEXT3},
    {u"LOGO", &SchoolHeader::LOGO, &Settings::LOGO},
    {u"KLASSE", &SchoolHeader::KLASSE, &Settings::KLASSE},
};

// The picture file a LOGO value names, a relative name completed in the data folder pfad;
// empty when the value names no picture.
QString logoFile(const QString &logo, const QString &pfad)
{
    if (!isLogoName(logo))
        return {};
    QString file = logo.trimmed();
    if (QFileInfo(file).isRelative() && !pfad.isEmpty())
        file = QDir(pfad).filePath(file);
    return file;
}

// Whether both files can be read and hold the same bytes.
bool sameContent(const QString &first, const QString &second)
{
    QFile a(first);
    QFile b(second);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    return a.readAll() == b.readAll();
}

} // namespace

SchoolHeader schoolHeader(const Settings &settings, const Record *stammdaten)
{
    SchoolHeader header;
    const bool fromRecord = settings.KLASSENUNTERSCHEIDUNG;
    const bool haveRecord = stammdaten && stammdaten->state() != Record::State::Inactive;
    for (const HeaderField &field : HEADER_FIELDS) {
        if (!fromRecord)
            header.*field.value = settings.*field.setting;
        else if (haveRecord)
            header.*field.value = stammdaten->value(QStringView(field.name)).toString();
    }
    return header;
}

void setHeaderVariables(Report &report, const SchoolHeader &header)
{
    for (const HeaderField &field : HEADER_FIELDS)
        if (field.value != &SchoolHeader::KLASSE)
            report.setVariable(QString::fromUtf16(field.name), header.*field.value);
}

void setFooterFlags(Report &report, const Settings &settings)
{
    report.setFlag(u"ERSTELLT_AM"_s, settings.ERSTELLT_AM);
    report.setFlag(u"UNTERSCHRIFT_SCHULLEITUNG"_s, settings.UNTERSCHRIFT_SCHULLEITUNG);
}

bool isLogoName(const QString &logo)
{
    const QString upper = logo.toUpper();
    for (const char16_t *extension : LOGO_EXTENSIONS)
        if (upper.contains(QString::fromUtf16(extension)))
            return true;
    return false;
}

QImage loadLogo(const QString &logo, const QString &pfad)
{
    const QString file = logoFile(logo, pfad);
    if (file.isEmpty())
        return QImage();
    QImageReader reader(file);
    reader.setAutoTransform(true);
    return reader.read(); // null when the file is missing or no picture Qt can read
}

QString shippedLogoFile()
{
    return platform::installedProgramFolder() + u"logo.png"_s;
}

HeaderPlaceholders headerPlaceholders(const SchoolHeader &header, const QString &pfad, const QString &shippedLogo)
{
    HeaderPlaceholders found;
    found.schoolText = header.SCHULTEXT1.trimmed() == QString::fromUtf16(SAMPLE_SCHULTEXT1);
    const QString logo = logoFile(header.LOGO, pfad);
    found.logo = !logo.isEmpty() && sameContent(logo, shippedLogo);
    return found;
}

Outcome<HeaderPlaceholders> printPlaceholders(const QSqlDatabase &db, const Settings &settings, const QString &pfad,
                                              const QList<CurrentPair> &pairs, const QString &shippedLogo)
{
    HeaderPlaceholders found;
    found.perStudent = settings.KLASSENUNTERSCHEIDUNG;
    if (pairs.isEmpty())
        return found;
    // Students of one class share their header; each different one is looked at once.
    QList<SchoolHeader> headers;
    if (!settings.KLASSENUNTERSCHEIDUNG) {
        headers.append(schoolHeader(settings, nullptr));
    } else {
        Record stammdaten(db, u"STAMMDATEN"_s);
        for (const CurrentPair &pair : pairs) {
            if (const Outcome<bool> loaded = stammdaten.loadByPair(pair.SCHUELER_ID, pair.SCHULJAHR); !loaded)
                return Outcome<HeaderPlaceholders>::failure(loaded);
            if (const SchoolHeader header = schoolHeader(settings, &stammdaten); !headers.contains(header))
                headers.append(header);
        }
    }
    for (const SchoolHeader &header : headers) {
        const HeaderPlaceholders one = headerPlaceholders(header, pfad, shippedLogo);
        found.schoolText = found.schoolText || one.schoolText;
        found.logo = found.logo || one.logo;
    }
    return found;
}

QString placeholderWarning(const HeaderPlaceholders &placeholders)
{
    if (!placeholders.any())
        return {};
    QString text = u"Der Kopf der Formulare zeigt noch die Platzhalter einer neuen Installation, nicht Ihre Schule:"_s;
    if (placeholders.schoolText)
        text += u"\n- den Schultext „%1“"_s.arg(QString::fromUtf16(SAMPLE_SCHULTEXT1));
    if (placeholders.logo)
        text += u"\n- das mitgelieferte Beispiel-Logo"_s;
    if (placeholders.perStudent)
        text += u"\nMit der Klassenunterscheidung stehen Schultexte und Logo bei jedem Schüler: Sie tragen sie im "
                "Menü „Verwaltung“ → „Schülerverwaltung“ beim Schüler ein."_s;
    else
        text += u"\nSchultexte und Logo Ihrer Schule tragen Sie im Menü „Verwaltung“ → „Einstellungen“ ein."_s;
    return text;
}

Band schoolHeaderBand(const SchoolHeaderLayout &layout, const QString &pfad)
{
    Band band;
    band.name = u"PageHeader1"_s;
    band.kind = BandKind::PageHeader;
    band.heightMm = layout.heightMm;
    // The school's name and texts may be as long as their settings or columns allow: they
    // take a smaller size before they are cut.
    ReportObject name = text(u"SchoolName"_s, layout.nameRect, u"[SCHULE]"_s, arial(14, true));
    ReportObject lines =
        text(layout.textName, layout.textRect, u"[SCHULTEXT1]\n[SCHULTEXT2]\n[SCHULTEXT3]"_s, arial(12));
    name.fitMinPointSize = READABLE_FLOOR_PT;
    lines.fitMinPointSize = READABLE_FLOOR_PT;
    band.objects = {name, lines, picture(layout.pictureName, layout.pictureRect)};
    if (layout.line)
        band.objects.append(hline(layout.lineName, layout.lineLeftMm, layout.lineTopMm, layout.lineLengthMm));

    const QString pictureName = layout.pictureName;
    band.beforePrint = [pictureName, pfad](Band &header, Report &report) {
        for (ReportObject &object : header.objects)
            if (object.name == pictureName)
                object.picture = loadLogo(report.variable(u"LOGO"_s).toString(), pfad);
    };
    return band;
}

} // namespace report
