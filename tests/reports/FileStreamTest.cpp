// The PDF and RTF files a long print writes page by page: the same document as the writers
// make of all pages at once, the target replaced only on commit, and nothing left behind by
// a cancelled stream or one whose folder cannot be written.
#include "PdfText.h"

#include "reports/PdfStream.h"
#include "reports/PdfWriter.h"
#include "reports/RtfWriter.h"
#include "reports/engine/Fonts.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

// A form of n pages, each with its name and page number; landscape when asked.
PreparedReport form(const QString &name, int n, bool landscape = false)
{
    // Each page gets a text with its own number, such as "Raster Seite 3 Größe", so a missing,
    // doubled or swapped page shows. The umlauts also put the writers' text encoding to the test.
    PreparedReport report;
    report.title = name;
    for (int i = 1; i <= n; ++i) {
        PreparedPage page;
        if (landscape)
            page.sizeMm = QSizeF(297, 210);
        TextItem text;
        text.rectMm = QRectF(20, 20, 150, 10);
        text.text = u"%1 Seite %2 Größe"_s.arg(name).arg(i);
        page.items.append(text);
        ShapeItem box;
        box.rectMm = QRectF(20, 40, 50, 20);
        page.items.append(box);
        report.pages.append(page);
    }
    return report;
}

// Adds the forms one at a time and returns the bytes of the committed file. The checks are EXPECT
// ones because ASSERT cannot stand in a function that returns a value. A file that cannot be
// opened gives an empty array, which both callers then report.
template <typename S> QByteArray streamForms(const QList<PreparedReport> &forms, const QString &path)
{
    S stream(path, u"Alle Formulare"_s);
    EXPECT_TRUE(testsupport::succeeded(stream.open()));
    for (const PreparedReport &f : forms)
        stream.add(f);
    EXPECT_TRUE(testsupport::succeeded(stream.commit()));
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FileStreamTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { installReportFonts(); }

    // Pages 2 + 1 + 3 make six, and the landscape page has index 2 among them; the PDF test counts
    // on both numbers.
    QList<PreparedReport> forms = {form(u"Förderplan"_s, 2), form(u"Diagramm"_s, 1, true), form(u"Raster"_s, 3)};

    // The title must stay the one streamForms gives its stream, and the pages must keep the order
    // of forms, because the RTF test compares whole files byte by byte.
    PreparedReport all() const
    {
        PreparedReport report;
        report.title = u"Alle Formulare"_s;
        for (const PreparedReport &f : forms)
            report.pages.append(f.pages);
        return report;
    }

    testsupport::TempFolder folder;
};

TEST_F(FileStreamTest, rtfWrittenPageByPageIsTheDocumentOfAllPages)
{
    const QString path = folder.file(u"alle.rtf"_s);
    EXPECT_EQ(streamForms<RtfStream>(forms, path), toRtf(all()));
}

TEST_F(FileStreamTest, pdfWrittenPageByPageHasEveryPageAtItsSize)
{
    const QString streamed = folder.file(u"stream.pdf"_s);
    const QString whole = folder.file(u"ganz.pdf"_s);
    ASSERT_FALSE(streamForms<PdfStream>(forms, streamed).isEmpty());
    ASSERT_TRUE(testsupport::succeeded(writePdf(all(), whole)));
    const QList<pdftext::Page> a = pdftext::read(streamed);
    const QList<pdftext::Page> b = pdftext::read(whole);
    // The sizes are asserted, not merely expected, because the loop below indexes both lists up to
    // 5.
    ASSERT_EQ(a.size(), 6);
    ASSERT_EQ(b.size(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].text(), b[i].text());
        EXPECT_NEAR(a[i].widthMm, b[i].widthMm, 0.5);
        EXPECT_NEAR(a[i].heightMm, b[i].heightMm, 0.5);
    }
    // Two equal files could still both be wrong, so one page is also held against fixed values.
    EXPECT_EQ(a[2].text(), u"Diagramm Seite 1 Größe"_s);
    EXPECT_NEAR(a[2].widthMm, 297, 0.5);
}

TEST_F(FileStreamTest, cancelledOrEmptyStreamsLeaveTheTargetAsItWasAndNoTemporaryFile)
{
    for (const bool rtf : {false, true}) {
        SCOPED_TRACE(rtf ? "rtf" : "pdf");
        const QString name = rtf ? u"alt.rtf"_s : u"alt.pdf"_s;
        ASSERT_TRUE(folder.writeFile(name, "vorher"));
        const QString path = folder.file(name);
        // ASSERT_TRUE inside the lambda leaves the lambda only; the checks on the folder below
        // still run when open fails.
        const auto run = [&](auto &stream, bool addPages, bool commit) {
            ASSERT_TRUE(testsupport::succeeded(stream.open()));
            if (addPages)
                stream.add(forms.first());
            if (commit) {
                const Outcome<> committed = stream.commit();
                EXPECT_FALSE(committed);
                EXPECT_TRUE(committed.text().contains(u"Es gibt keine Seite zu schreiben."_s))
                    << committed.text().toStdString();
            } else {
                stream.cancel();
            }
        };
        // The first pair adds a page and cancels; the second adds none and commits, which must
        // fail because there is no page to write.
        for (const auto &[addPages, commit] : {std::pair {true, false}, std::pair {false, true}}) {
            if (rtf) {
                RtfStream stream(path, u"x"_s);
                run(stream, addPages, commit);
            } else {
                PdfStream stream(path, u"x"_s);
                run(stream, addPages, commit);
            }
            // The stream has left its scope by now, so whatever its destructor does to the folder
            // is covered too.
            EXPECT_EQ(folder.readFile(name), QByteArray("vorher"));
            // Hidden files are listed as well, or a temporary file with a leading dot would go
            // unnoticed.
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList {name});
        }
        // The RTF round uses the same folder and expects its own file alone there, so the PDF has
        // to go first.
        QFile::remove(path);
    }
}

TEST_F(FileStreamTest, aFolderThatCannotBeWrittenIsNamedAtOpen)
{
    // Nothing creates the folder "fehlt", so both streams have to fail in open() already, before a
    // page is added.
    const QString path = folder.file(u"fehlt/alle"_s);
    PdfStream pdf(path + u".pdf"_s, u"x"_s);
    const Outcome<> pdfOpened = pdf.open();
    EXPECT_FALSE(pdfOpened);
    EXPECT_TRUE(pdfOpened.text().startsWith(u"Die PDF-Datei "_s)) << pdfOpened.text().toStdString();
    RtfStream rtf(path + u".rtf"_s, u"x"_s);
    const Outcome<> rtfOpened = rtf.open();
    EXPECT_FALSE(rtfOpened);
    EXPECT_TRUE(rtfOpened.text().startsWith(u"Die RTF-Datei "_s)) << rtfOpened.text().toStdString();
}

} // namespace
