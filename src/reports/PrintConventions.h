#pragma once

#include "base/Outcome.h"
#include "base/Session.h"
#include "reports/engine/Report.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSqlDatabase>
#include <QString>

class Record;
struct Settings;

// What all prints share: the school header (values, logo and band layout) and the footer
// options. Every form with a school header builds its page header with schoolHeaderBand()
// and sets its variables with setHeaderVariables().
namespace report {

// The header values of a print, by the header rule.
struct SchoolHeader
{
    QString SCHULE;
    QString SCHULTEXT1;
    QString SCHULTEXT2;
    QString SCHULTEXT3;
    QString LOGO;
    QString KLASSE;

    bool operator==(const SchoolHeader &) const = default;
};

// With "Klassenunterscheidung" the columns of the student's current master-data record
// (stammdaten; empty values when it is null or holds no row), else the settings.
SchoolHeader schoolHeader(const Settings &settings, const Record *stammdaten);

// Sets SCHULE, SCHULTEXT1 to SCHULTEXT3 and LOGO.
void setHeaderVariables(Report &report, const SchoolHeader &header);
// Sets ERSTELLT_AM and UNTERSCHRIFT_SCHULLEITUNG from the settings.
void setFooterFlags(Report &report, const Settings &settings);

// Whether a LOGO value names a picture: its upper-case form contains one of the picture
// extensions the program knows.
bool isLogoName(const QString &logo);
// The logo picture of a LOGO value: loaded from the value without surrounding blanks (a
// relative name inside the data folder pfad); a null image when the value names no
// picture or the file cannot be read.
QImage loadLogo(const QString &logo, const QString &pfad);

// What of the school headers of a print is still the placeholder of a new installation: the
// sample school text of the settings (SAMPLE_SCHULTEXT1) and the picture shipped with the
// program. perStudent: the headers come from the students' master data
// (Klassenunterscheidung), which the student administration fills, not the settings.
struct HeaderPlaceholders
{
    bool schoolText = false;
    bool logo = false;
    bool perStudent = false;

    bool any() const { return schoolText || logo; }
    bool operator==(const HeaderPlaceholders &) const = default;
};

// The placeholder picture shipped with the program: logo.png of the install folder.
QString shippedLogoFile();

// The placeholders of one header: SCHULTEXT1 that is the sample text (blanks around it
// aside), and a LOGO whose picture file, found as loadLogo finds it, holds the same bytes as
// shippedLogo. The name does not count: a school's own picture saved as logo.png is its
// own, a copy of the shipped one under another name is still the placeholder.
HeaderPlaceholders headerPlaceholders(const SchoolHeader &header, const QString &pfad, const QString &shippedLogo);

// The placeholders of the headers that the prints of the pairs use (schoolHeader): the
// settings' header, or with Klassenunterscheidung the master-data record of each pair's
// half-year. No pairs, nothing printed: none. A failure when a record cannot be read.
Outcome<HeaderPlaceholders> printPlaceholders(const QSqlDatabase &db, const Settings &settings, const QString &pfad,
                                              const QList<CurrentPair> &pairs,
                                              const QString &shippedLogo = shippedLogoFile());

// The German warning before such a print: what is still a placeholder and where the
// school's own texts and logo are entered. Empty when nothing is a placeholder.
QString placeholderWarning(const HeaderPlaceholders &placeholders);

// Where a report puts the parts of its school header, in millimetres within the band.
struct SchoolHeaderLayout
{
    double heightMm = 0;
    QRectF nameRect; // "[SCHULE]", Arial 14 pt bold
    QString textName; // the three lines of school text, Arial 12 pt
    QRectF textRect;
    QString pictureName; // the logo, kept in aspect, at the right edge
    QRectF pictureRect;
    bool line = true; // a thin black line across the page below
    double lineLeftMm = 0;
    double lineTopMm = 26;
    double lineLengthMm = 0;
    QString lineName = QStringLiteral("Line1");
};

// The page-header band with the school header. Each time it is printed, its picture takes
// the logo named by the report's LOGO variable (logo rule; pfad completes relative names).
// Forms add their own objects to the band behind these.
Band schoolHeaderBand(const SchoolHeaderLayout &layout, const QString &pfad);

} // namespace report
