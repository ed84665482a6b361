#pragma once

#include "reports/engine/Report.h"

#include <QImage>
#include <QRectF>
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
