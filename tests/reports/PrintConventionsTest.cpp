// What of a print's school header is still the placeholder of a new installation: the sample
// school text and the picture shipped with the program, told by its bytes, not by its name;
// from the settings, or with Klassenunterscheidung from each student's master data.
#include "reports/PrintConventions.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

const QString NOW = u"2021/22-1"_s;
const QString SAMPLE = u"Förderschule der Stadt XXX"_s;
const QString OWN_TEXT = u"Förderschule der Stadt Köln"_s;

class PrintConventionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(shipped).isFile()) << shipped.toStdString();
        QFile file(shipped);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray placeholder = file.readAll();
        // The data folder's copy of the shipped picture, the same picture under a name of the
        // school's and under a name that no print takes for a picture, and the school's own
        // picture saved as logo.png in a folder of its own.
        ASSERT_TRUE(db.folder().writeFile(u"logo.png"_s, placeholder));
        ASSERT_TRUE(db.folder().writeFile(u"wappen.png"_s, placeholder));
        ASSERT_TRUE(db.folder().writeFile(u"logo"_s, placeholder));
        ASSERT_TRUE(QDir(db.folder().path()).mkpath(u"Schule"_s));
        QImage own(406, 126, QImage::Format_RGB32);
        own.fill(Qt::darkGreen);
        ASSERT_TRUE(own.save(db.folder().file(u"Schule/logo.png"_s), "PNG"));
        pfad = db.folder().path();
    }

    // A student with the half-year's master data and the header columns they carry.
    CurrentPair addStudent(const QString &name, const QString &schultext1, const QString &logo)
    {
        CurrentPair pair;
        pair.SCHUELER_ID = db.addStudent(u"Kind"_s, name);
        pair.SCHULJAHR = NOW;
        db.exec(u"insert into STAMMDATEN (SCHUELER_ID, SCHULJAHR, SCHULTEXT1, LOGO) values (?, ?, ?, ?)"_s,
                {pair.SCHUELER_ID, NOW, schultext1, logo});
        return pair;
    }

    const QString shipped = shippedLogoFile();
    testsupport::TestDatabase db;
    QString pfad;
};

TEST_F(PrintConventionsTest, theSampleTextAndTheShippedPictureArePlaceholdersWhateverTheirName)
{
    const struct
    {
        const char *name;
        QString schultext1;
        QString logo;
        bool schoolText;
        bool logoPlaceholder;
    } cases[] = {
        {"a new installation", SAMPLE, shipped, true, true},
        {"blanks around the sample", u"  "_s + SAMPLE + u" "_s, QString(), true, false},
        {"the sample completed by the school", SAMPLE + u", Am Park 3"_s, QString(), false, false},
        {"the data folder's copy by its bare name", OWN_TEXT, u"logo.png"_s, false, true},
        {"the shipped picture under another name", OWN_TEXT, db.folder().file(u"wappen.png"_s), false, true},
        {"the school's own picture named logo.png", OWN_TEXT, db.folder().file(u"Schule/logo.png"_s), false, false},
        {"no logo", OWN_TEXT, QString(), false, false},
        {"a logo file that is not there", OWN_TEXT, db.folder().file(u"fehlt.png"_s), false, false},
        {"a value that names no picture", OWN_TEXT, db.folder().file(u"logo"_s), false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SchoolHeader header;
        header.SCHULTEXT1 = c.schultext1;
        header.LOGO = c.logo;
        const HeaderPlaceholders found = headerPlaceholders(header, pfad, shipped);
        EXPECT_EQ(found.schoolText, c.schoolText);
        EXPECT_EQ(found.logo, c.logoPlaceholder);
    }
}

// The header that the prints would use counts: the settings' own, or with
// Klassenunterscheidung every student's master data, even where the settings still hold the
// sample.
TEST_F(PrintConventionsTest, thePrintsHeadersComeFromTheSettingsOrEveryStudentsMasterData)
{
    const CurrentPair own = addStudent(u"Eigen"_s, OWN_TEXT, db.folder().file(u"Schule/logo.png"_s));
    const CurrentPair sampleText = addStudent(u"Text"_s, SAMPLE, QString());
    const CurrentPair shippedLogo = addStudent(u"Logo"_s, OWN_TEXT, u" logo.png"_s);
    CurrentPair withoutRecord;
    withoutRecord.SCHUELER_ID = db.addStudent(u"Kind"_s, u"Neu"_s);
    withoutRecord.SCHULJAHR = NOW;

    Settings settings;
    settings.LOGO = shipped;
    const struct
    {
        const char *name;
        bool klassenunterscheidung;
        QList<CurrentPair> pairs;
        HeaderPlaceholders expected;
    } cases[] = {
        {"the settings of a new installation", false, {own}, {true, true, false}},
        {"nobody to print", false, {}, {false, false, false}},
        {"every student's own header", true, {own, withoutRecord}, {false, false, true}},
        {"one student with the sample text", true, {own, sampleText}, {true, false, true}},
        {"one with the shipped picture", true, {shippedLogo, own}, {false, true, true}},
        {"both", true, {sampleText, own, shippedLogo}, {true, true, true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        settings.KLASSENUNTERSCHEIDUNG = c.klassenunterscheidung;
        const Outcome<HeaderPlaceholders> found = printPlaceholders(db.database(), settings, pfad, c.pairs, shipped);
        ASSERT_TRUE(testsupport::succeeded(found));
        EXPECT_EQ(found.value(), c.expected);
    }

    // Master data that cannot be read stop the look with the database's failure.
    settings.KLASSENUNTERSCHEIDUNG = true;
    db.exec(u"drop table STAMMDATEN"_s);
    EXPECT_FALSE(printPlaceholders(db.database(), settings, pfad, {own}, shipped).ok());
}

} // namespace
