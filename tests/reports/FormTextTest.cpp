// Texts that the forms print as the teacher or the school wrote them: a name written right to
// left keeps the half-year beside it in its place, and characters that no installed font can
// draw are left out alike, instead of printing as empty boxes.
#include "PdfText.h"

#include "base/Session.h"
#include "base/Settings.h"
#include "data/Record.h"
#include "reports/Forms.h"
#include "reports/PdfWriter.h"
#include "reports/RtfWriter.h"
#include "reports/engine/Fonts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

constexpr double TOLERANCE_MM = 0.5;
const QString SCHULJAHR = u"2020/21-1"_s;

bool rightToLeft(const QString &word)
{
    return std::any_of(word.cbegin(), word.cend(),
                       [](QChar c) { return c.direction() == QChar::DirR || c.direction() == QChar::DirAL; });
}

class FormTextTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { installReportFonts(); }

    void SetUp() override
    {
        // Mohammed Ali, in Arabic letters.
        pair.SCHUELER_VORNAME = u"\u0645\u062d\u0645\u062f"_s;
        pair.SCHUELER_NAME = u"\u0639\u0644\u064a"_s;
        pair.SCHUELER_ID = db.addStudent(pair.SCHUELER_VORNAME, pair.SCHUELER_NAME);
        pair.SCHULJAHR = SCHULJAHR;
        session.PFAD = db.folder().path();
        settings.SCHULE = u"Astrid-Lindgren-Schule"_s;
        settings.SCHULJAHR_SYSTEM = SCHULJAHR;
        settings.LOGO = QString();
        insert(u"STAMMDATEN"_s, {{u"STUFE"_s, u"Unterstufe"_s}});
        insert(u"UMFELD"_s, {{u"FAMILIE2"_s, u"Die Familie spricht Arabisch und Deutsch."_s}});
    }

    void insert(const QString &table, const QList<std::pair<QString, QVariant>> &values)
    {
        Record row(db.database(), table);
        row.append();
        row.setValue(u"SCHUELER_ID"_s, pair.SCHUELER_ID);
        row.setValue(u"SCHULJAHR"_s, SCHULJAHR);
        for (const auto &[column, value] : values)
            row.setValue(column, value);
        ASSERT_TRUE(testsupport::succeeded(row.post()));
    }

    PreparedReport prepare(const FormRequest &request)
    {
        const Outcome<PreparedReport> prepared = prepareForm({db.database(), settings, session}, request);
        EXPECT_TRUE(testsupport::succeeded(prepared));
        return prepared ? prepared.value() : PreparedReport {};
    }

    QString writeOut(const PreparedReport &prepared)
    {
        const QString pdf = db.folder().file(u"form%1.pdf"_s.arg(++printed));
        EXPECT_TRUE(testsupport::succeeded(writePdf(prepared, pdf)));
        return pdf;
    }

    testsupport::TestDatabase db;
    Settings settings;
    Session session;
    CurrentPair pair;
    int printed = 0;
};

// The forms whose title line joins the name and the half-year: the half-year reads as it is
// and stands right of the name, as in every other title, and the file holds no stray marks.
TEST_F(FormTextTest, RightToLeftNameKeepsTheHalfYearBesideIt)
{
    insert(u"KONFLIKT"_s, {{u"FELDL1"_s, 3}, {u"FELDS1"_s, 2}});
    const struct
    {
        const char *form;
        FormRequest request;
        QString halfYear;
    } cases[] = {
        {"Kind-Umfeld-Analyse", {FormId::EnvironmentSheet, pair}, SCHULJAHR},
        {"Grafik", {FormId::StoredChartSheet, pair, QString(), u"KONFLIKT"_s}, SCHULJAHR},
        {"Förderplan", {FormId::SupportPlan, pair, u"2020/21"_s}, u"2020/21"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.form);
        const QList<pdftext::Page> pages = pdftext::read(writeOut(prepare(c.request)));
        ASSERT_FALSE(pages.isEmpty());
        const pdftext::Page &page = pages[0];
        const QRectF year = page.find(c.halfYear);
        ASSERT_FALSE(year.isNull()) << page.text().toStdString();
        int nameWords = 0;
        for (const pdftext::Word &w : page.words) {
            EXPECT_FALSE(w.text.contains(QChar(0x2068)) || w.text.contains(QChar(0x2069))) << w.text.toStdString();
            if (std::abs(w.rectMm.top() - year.top()) > 1 || !rightToLeft(w.text))
                continue;
            ++nameWords;
            EXPECT_LE(w.rectMm.right(), year.left() + TOLERANCE_MM) << page.text().toStdString();
        }
        EXPECT_GT(nameWords, 0) << page.text().toStdString();
    }
}

// A remark with emoji: those some installed font can draw print (the first with the text's
// own fallback, the second with the emoji font the program installs); one that no font has
// is left out, in the pages that the PDF, the printer, the preview and the RTF all take.
TEST_F(FormTextTest, CharactersNoFontHasAreLeftOutAlike)
{
    const QString smile = u"\U0001F600"_s; // in DejaVu Sans
    const QString thumbsUp = u"\U0001F44D"_s; // in Symbola
    const QString shaking = u"\U0001FAE8"_s; // newer than every installed font
    insert(u"KONFLIKT"_s,
           {{u"FELDL1"_s, 3},
            {u"BEMERKUNG"_s, u"Super "_s + smile + u" toll "_s + thumbsUp + u" weiter so "_s + shaking + u" Ende"_s}});
    const PreparedReport prepared = prepare({FormId::StoredChartSheet, pair, QString(), u"KONFLIKT"_s});
    ASSERT_EQ(prepared.pages.size(), 1);
    QString remark;
    for (const Item &item : prepared.pages[0].items)
        if (const auto *t = std::get_if<TextItem>(&item); t && t->name == u"Memo9"_s)
            remark = t->text;
    EXPECT_EQ(remark, u"Super "_s + smile + u" toll "_s + thumbsUp + u" weiter so  Ende"_s);

    const QString pdf = writeOut(prepared);
    const QString fonts = pdftext::tool(u"pdffonts"_s, pdf);
    EXPECT_TRUE(fonts.contains(u"DejaVu"_s)) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(u"Symbola"_s)) << fonts.toStdString();
    const QString rtf = QString::fromLatin1(toRtf(prepared));
    // The RTF writes UTF-16 units: the left-out emoji's low surrogate (U+DEE8) is not there.
    EXPECT_FALSE(rtf.contains(u"\\u-8472"_s)) << "left-out character in the RTF";
}

} // namespace
