// Tests the RTF writer: files it writes are read back with unrtf (texts, formatting,
// alignment), and the parts unrtf does not show (page set-up, frame positions, pictures,
// headers and footers, shapes) are taken from the file and checked against the pages.
#include "reports/RtfWriter.h"
#include "reports/engine/PagePainter.h"
#include "reports/engine/TextLayout.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;
using report::PreparedPage;
using report::PreparedReport;
using report::TextItem;

namespace {

TextItem text(const QString &content, const QRectF &rectMm, report::Region region = report::Region::Body)
{
    TextItem item;
    item.text = content;
    item.rectMm = rectMm;
    item.region = region;
    return item;
}

PreparedPage page(const QSizeF &sizeMm, const QList<report::Item> &items)
{
    PreparedPage p;
    p.sizeMm = sizeMm;
    p.items = items;
    return p;
}

int twips(double mm)
{
    return int(std::lround(mm * 1440.0 / 25.4));
}

QString unrtfHtml(const QString &rtfPath)
{
    QProcess unrtf;
    unrtf.setWorkingDirectory(QFileInfo(rtfPath).absolutePath());
    unrtf.start(u"unrtf"_s, {u"--html"_s, u"--nopict"_s, rtfPath});
    if (!unrtf.waitForFinished(30000) || unrtf.exitCode() != 0) {
        ADD_FAILURE() << "unrtf failed: " << unrtf.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(unrtf.readAllStandardOutput());
}

// What a reader shows of the document: unrtf turns it into HTML, Qt reads that HTML.
// (unrtf's plain-text mode narrows to Latin-1 and loses the euro sign.)
void readBack(const QString &rtfPath, QTextDocument &document)
{
    document.setHtml(unrtfHtml(rtfPath));
}

QString plainText(const QString &rtfPath)
{
    QTextDocument document;
    readBack(rtfPath, document);
    return document.toPlainText();
}

// The groups "{\<word> ...}" of an RTF text, in file order, with escaped braces respected.
QList<QByteArray> groups(const QByteArray &rtf, const QByteArray &word)
{
    QList<QByteArray> found;
    const QByteArray opening = "{\\" + word;
    for (qsizetype start = rtf.indexOf(opening); start >= 0; start = rtf.indexOf(opening, start + 1)) {
        const qsizetype after = start + opening.size();
        const char next = after < rtf.size() ? rtf.at(after) : '\0';
        if (std::isalpha(static_cast<unsigned char>(next)))
            continue; // a longer control word
        int depth = 0;
        for (qsizetype at = start; at < rtf.size(); ++at) {
            if (rtf[at] == '\\') {
                ++at;
            } else if (rtf[at] == '{') {
                ++depth;
            } else if (rtf[at] == '}' && --depth == 0) {
                found.append(rtf.mid(start, at - start + 1));
                break;
            }
        }
    }
    return found;
}

// The content of a header or footer as a document of its own, read by unrtf.
QString groupText(const QByteArray &fullRtf, const QByteArray &group, const testsupport::TempFolder &folder)
{
    const QByteArray fonts = groups(fullRtf, "fonttbl").value(0);
    const qsizetype firstSpace = group.indexOf('\n');
    const QByteArray content = group.mid(firstSpace, group.size() - firstSpace - 1);
    const QString path = folder.file(u"group.rtf"_s);
    folder.writeFile(u"group.rtf"_s, "{\\rtf1\\ansi\\uc1" + fonts + content + "}");
    return plainText(path);
}

// The paragraphs of the frame whose text begins with text (plain ASCII), up to the next frame.
QByteArray frameOf(const QByteArray &rtf, const QByteArray &text)
{
    const qsizetype at = rtf.indexOf(' ' + text);
    if (at < 0)
        return {};
    const qsizetype start = rtf.lastIndexOf("\\pard", at);
    const qsizetype end = rtf.indexOf("\\pard", at);
    return rtf.mid(start, end < 0 ? -1 : end - start);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RtfWriterTest : public ::testing::Test
{
protected:
    QString write(const PreparedReport &report)
    {
        const QString path = folder.file(u"bericht.rtf"_s);
        EXPECT_TRUE(testsupport::succeeded(report::writeRtf(report, path)));
        return path;
    }

    testsupport::TempFolder folder;
};

// --- Texts -------------------------------------------------------------------------------

TEST_F(RtfWriterTest, EveryTextReadsBackWithUmlautsAndSpecialCharacters)
{
    const QStringList texts {
        u"Förderplan für Jürgen Müßig"_s,
        u"ÄÖÜ äöü ß – 12,50 € „Zitat“"_s,
        u"Klammern {a} und \\ Schrägstrich"_s,
        u"Leistungsbereitschaft"_s,
        u"Stufe:\tMittelstufe"_s,
        u"Pfeil → weiter, \uFB01nden, Häkchen ☒ja"_s, // beyond Windows-1252, and beyond U+7FFF
    };
    PreparedReport report;
    PreparedPage first = page({210, 297}, {});
    for (int n = 0; n < texts.size(); ++n)
        first.items.append(text(texts[n], QRectF(20, 20 + 15 * n, 170, 10)));
    report.pages = {first, page({297, 210}, {text(u"Zweite Seite, quer: Größe"_s, QRectF(10, 10, 100, 10))})};

    // unrtf shows a tab as blanks.
    const QString read = plainText(write(report)).simplified();
    for (const QString &expected : texts + QStringList {u"Zweite Seite, quer: Größe"_s}) {
        SCOPED_TRACE(expected.toStdString());
        EXPECT_TRUE(read.contains(expected.simplified())) << read.toStdString();
    }
    // Word takes \uN as a signed 16-bit number.
    EXPECT_TRUE(readFile(folder.file(u"bericht.rtf"_s)).contains("\\u-1279\\'3fnden"));
}

// The marks of writing direction, such as the isolates around an inserted value in Hebrew or
// Arabic, are invisible: they leave the file without a character in their place, which a
// reader without Unicode would show as "?".
TEST_F(RtfWriterTest, DirectionMarksLeaveNoCharacterForReadersWithoutUnicode)
{
    const QList<char16_t> marks {0x2068, 0x2069, 0x2066, 0x2067, 0x200E, 0x200F,
                                 0x061C, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E};
    QString marked = u"Marken:"_s;
    for (const char16_t mark : marks)
        marked += QChar(mark) + u"x"_s;
    const QString name = u"Name: \u2068\u05E9\u05E8\u05D4\u2069, Lehrer \u2066Müller\u2069"_s;
    PreparedReport report;
    report.pages = {page({210, 297}, {text(marked, QRectF(20, 20, 170, 10)), text(name, QRectF(20, 40, 170, 10))})};
    const QString path = write(report);
    const QByteArray rtf = readFile(path);

    QByteArray frame = frameOf(rtf, "Marken:");
    for (const char16_t mark : marks) {
        SCOPED_TRACE(int(mark));
        const QByteArray group = "{\\uc0\\u" + QByteArray::number(int(mark)) + " }";
        EXPECT_EQ(frame.count(group), 1) << frame.toStdString();
        frame.replace(group, "");
    }
    // What is left is what a reader without Unicode shows: the letters alone.
    EXPECT_FALSE(frame.contains("\\u")) << frame.toStdString();
    EXPECT_FALSE(frame.contains("\\'3f")) << frame.toStdString();
    EXPECT_TRUE(frame.contains(" Marken:xxxxxxxxxxxx\\par")) << frame.toStdString();

    // A reader with Unicode has the marks in their places, and the umlaut after them intact.
    const QString read = plainText(path);
    EXPECT_TRUE(read.contains(marked)) << read.toStdString();
    EXPECT_TRUE(read.contains(name)) << read.toStdString();
}

TEST_F(RtfWriterTest, LineBreaksInATextStaySeparateLines)
{
    PreparedReport report;
    report.pages = {page({210, 297}, {text(u"erste Zeile\nzweite Zeile\r\ndritte Zeile"_s, QRectF(10, 10, 100, 30))})};
    const QStringList lines = plainText(write(report)).split(u'\n', Qt::SkipEmptyParts);
    const qsizetype first = lines.indexOf(u"erste Zeile"_s);
    ASSERT_GE(first, 0) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines.mid(first, 3), (QStringList {u"erste Zeile"_s, u"zweite Zeile"_s, u"dritte Zeile"_s}));
}

TEST_F(RtfWriterTest, FontsStylesColoursAndAlignmentReachTheReader)
{
    struct Case
    {
        QString text;
        report::FontSpec font;
        report::HAlign align;
        QColor color;
        Qt::Alignment expectedAlign;
    };
    const QList<Case> cases {
        {u"Schulname fett"_s, {u"Arial"_s, 14, true, false, false}, report::HAlign::Left, Qt::black, Qt::AlignLeft},
        {u"Kursiv unterstrichen"_s,
         {u"Calibri"_s, 11, false, true, true},
         report::HAlign::Center,
         Qt::red,
         Qt::AlignHCenter},
        {u"Rechtsbündig"_s, {u"Arial"_s, 10}, report::HAlign::Right, Qt::black, Qt::AlignRight},
        {u"Blocksatz über die Breite"_s,
         {u"Calibri"_s, 12, true},
         report::HAlign::Justify,
         QColor(0, 0, 160),
         Qt::AlignJustify},
    };
    PreparedPage p = page({210, 297}, {});
    for (int n = 0; n < cases.size(); ++n) {
        TextItem item = text(cases[n].text, QRectF(20, 20 + 20 * n, 170, 12));
        item.font = cases[n].font;
        item.hAlign = cases[n].align;
        item.color = cases[n].color;
        p.items.append(item);
    }
    PreparedReport report;
    report.pages = {p};

    QTextDocument document;
    readBack(write(report), document);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QTextBlock block = document.begin();
        while (block.isValid() && !block.text().contains(c.text))
            block = block.next();
        ASSERT_TRUE(block.isValid()) << document.toPlainText().toStdString();
        const Qt::Alignment horizontal = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify;
        EXPECT_EQ(block.blockFormat().alignment() & horizontal, c.expectedAlign);
        QTextCharFormat format;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(c.text))
                format = it.fragment().charFormat();
        }
        EXPECT_EQ(format.fontFamilies().toStringList().value(0), c.font.family);
        EXPECT_EQ(format.fontWeight() >= QFont::Bold, c.font.bold);
        EXPECT_EQ(format.fontItalic(), c.font.italic);
        EXPECT_EQ(format.fontUnderline(), c.font.underline);
        EXPECT_EQ(format.foreground().color().rgb(), c.color.rgb());
    }

    // The size in half points, as the readers take it.
    const QByteArray rtf = readFile(folder.file(u"bericht.rtf"_s));
    EXPECT_TRUE(rtf.contains("\\fs28\\b\\cf")) << "14 pt bold";
    EXPECT_TRUE(rtf.contains("\\fs22\\i\\ul\\cf")) << "11 pt italic underlined";
}

TEST_F(RtfWriterTest, CheckBoxesAreBoxedCharacters)
{
    report::CheckBoxItem checked;
    checked.rectMm = QRectF(20, 20, 4, 4);
    checked.checked = true;
    report::CheckBoxItem unchecked;
    unchecked.rectMm = QRectF(20, 30, 4, 4);
    PreparedReport report;
    report.pages = {
        page({210, 297},
             {text(u"ja"_s, QRectF(26, 20, 20, 5)), checked, text(u"nein"_s, QRectF(26, 30, 20, 5)), unchecked})};
    const QString read = plainText(write(report)).simplified();
    EXPECT_TRUE(read.contains(u"ja \u2612 nein \u2610"_s)) << read.toStdString();
}

// --- Page layout -------------------------------------------------------------------------

struct Section
{
    int width, height, left, right, top, bottom;
    bool landscape;
};

QList<Section> sections(const QByteArray &rtf)
{
    static const QRegularExpression pattern(
        uR"(\\sectd\\sbkpage\\pgwsxn(\d+)\\pghsxn(\d+)\\marglsxn(\d+)\\margrsxn(\d+)\\margtsxn(\d+)\\margbsxn(\d+)(\\lndscpsxn)?)"_s);
    QList<Section> result;
    for (auto it = pattern.globalMatch(QString::fromLatin1(rtf)); it.hasNext();) {
        const auto m = it.next();
        result.append({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                       m.captured(5).toInt(), m.captured(6).toInt(), m.hasCaptured(7)});
    }
    return result;
}

TEST_F(RtfWriterTest, EveryPageIsASectionWithItsPaperAndMargins)
{
    PreparedPage portrait = page({210, 297}, {text(u"hoch"_s, QRectF(10, 10, 50, 10))});
    portrait.marginsMm = QMarginsF(10, 10, 10, 10);
    PreparedPage landscape = page({297, 210}, {text(u"quer"_s, QRectF(10, 10, 50, 10))});
    landscape.marginsMm = QMarginsF(5, 6, 7, 8);
    PreparedReport report;
    report.pages = {portrait, landscape, portrait};

    const QList<Section> found = sections(readFile(write(report)));
    ASSERT_EQ(found.size(), 3);
    for (int n : {0, 2}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(found[n].width, 11906);
        EXPECT_EQ(found[n].height, 16838);
        EXPECT_EQ(found[n].left, 567);
        EXPECT_EQ(found[n].top, 567);
        EXPECT_FALSE(found[n].landscape);
    }
    EXPECT_EQ(found[1].width, 16838);
    EXPECT_EQ(found[1].height, 11906);
    EXPECT_EQ(found[1].left, twips(5));
    EXPECT_EQ(found[1].top, twips(6));
    EXPECT_EQ(found[1].right, twips(7));
    EXPECT_EQ(found[1].bottom, twips(8));
    EXPECT_TRUE(found[1].landscape);

    // The pages follow each other in their order.
    const QStringList read = plainText(folder.file(u"bericht.rtf"_s)).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(read, (QStringList {u"hoch"_s, u"quer"_s, u"hoch"_s}));
}

TEST_F(RtfWriterTest, TextFramesSitAtTheirPositionOnThePage)
{
    struct Case
    {
        QString text;
        QRectF rectMm;
        bool clip;
    };
    const QList<Case> cases {
        {u"Eins"_s, QRectF(25.4, 50.8, 50.8, 12.7), true},
        {u"Zwei"_s, QRectF(10, 283.5, 190, 6.35), true},
        {u"Drei"_s, QRectF(123.45, 7.3, 33.3, 20), false},
    };
    PreparedPage p = page({210, 297}, {});
    for (const Case &c : cases) {
        TextItem item = text(c.text, c.rectMm);
        item.clip = c.clip;
        p.items.append(item);
    }
    PreparedReport report;
    report.pages = {p};
    const QString rtf = QString::fromLatin1(readFile(write(report)));

    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QRegularExpression frame(uR"(\\pvpg\\phpg\\posx(-?\d+)\\posy(-?\d+)\\absw(\d+)\\absh(-?\d+)[^\n]* )"_s
                                       + c.text + uR"(\\par)"_s);
        const auto m = frame.match(rtf);
        ASSERT_TRUE(m.hasMatch());
        EXPECT_EQ(m.captured(1).toInt(), twips(c.rectMm.x()));
        EXPECT_EQ(m.captured(2).toInt(), twips(c.rectMm.y()));
        EXPECT_EQ(m.captured(3).toInt(), twips(c.rectMm.width()));
        // An exact height cuts the text off like the page does; otherwise the frame grows.
        EXPECT_EQ(m.captured(4).toInt(), c.clip ? -twips(c.rectMm.height()) : twips(c.rectMm.height()));
    }
}

TEST_F(RtfWriterTest, CentredAndBottomTextGetRoomAbove)
{
    TextItem top = text(u"Oben"_s, QRectF(10, 10, 80, 30));
    TextItem centre = text(u"Mitte"_s, QRectF(10, 50, 80, 30));
    centre.vAlign = report::VAlign::Center;
    TextItem bottom = text(u"Unten"_s, QRectF(10, 90, 80, 30));
    bottom.vAlign = report::VAlign::Bottom;
    PreparedReport report;
    report.pages = {page({210, 297}, {top, centre, bottom})};
    const QString rtf = QString::fromLatin1(readFile(write(report)));

    const auto spaceBefore = [&](const QString &word) {
        const auto m = QRegularExpression(u"\\\\absh[^\\n]*?(?:\\\\sb(\\d+))?\\\\f\\d[^\\n]* "_s + word).match(rtf);
        EXPECT_TRUE(m.hasMatch()) << word.toStdString();
        return m.captured(1).toInt();
    };
    const int centred = spaceBefore(u"Mitte"_s);
    const int atBottom = spaceBefore(u"Unten"_s);
    EXPECT_EQ(spaceBefore(u"Oben"_s), 0);
    // One line of 10 pt is about 4 to 5 mm high; the rest of the 30 mm lies above it.
    EXPECT_NEAR(atBottom, twips(30 - 4.5), twips(1));
    EXPECT_NEAR(centred, atBottom / 2, 2);
}

// Extra space below every line (the master-data sheet's summary) makes every line exactly as
// high as on the page; without it the reader's own line height stands.
TEST_F(RtfWriterTest, LineSpacingMakesEveryLineExactlyAsHighAsOnThePage)
{
    struct Case
    {
        QByteArray text;
        report::FontSpec font;
        double lineSpacingMm;
        report::VAlign vAlign;
        double fontLineMm; // about one line of the font without extra space
    };
    const QList<Case> cases {
        {"Zusammenfassung der Stammdaten", {u"Arial"_s, 10}, 10 * 25.4 / 96, report::VAlign::Top, 4.1},
        {"Grosse Schrift", {u"Calibri"_s, 14, true}, 1.0, report::VAlign::Top, 7.1}, // Carlito's line: 1.44 em
        // The room above a text at the bottom counts the extra space of its lines.
        {"Unten\nzweite Zeile\ndritte Zeile", {u"Arial"_s, 10}, 2.0, report::VAlign::Bottom, 4.1},
        {"Einfach", {u"Arial"_s, 10}, 0, report::VAlign::Top, 4.1},
    };
    PreparedPage p = page({210, 297}, {});
    for (int n = 0; n < cases.size(); ++n) {
        TextItem item = text(QString::fromLatin1(cases[n].text), QRectF(20, 20 + 50 * n, 120, 40));
        item.font = cases[n].font;
        item.lineSpacingMm = cases[n].lineSpacingMm;
        item.vAlign = cases[n].vAlign;
        p.items.append(item);
    }
    PreparedReport report;
    report.pages = {p};
    const QByteArray rtf = readFile(write(report));

    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QString frame = QString::fromLatin1(frameOf(rtf, c.text.left(5)));
        const auto spacing = QRegularExpression(uR"(\\sl(-?\d+)(\\slmult0)?)"_s).match(frame);
        ASSERT_TRUE(spacing.hasMatch()) << frame.toStdString();
        const QString text = QString::fromLatin1(c.text);
        if (c.lineSpacingMm == 0) {
            EXPECT_EQ(spacing.captured(1).toInt(), 0);
            EXPECT_FALSE(spacing.hasCaptured(2));
        } else {
            // Negative: exactly this high, in twips.
            const int line = -spacing.captured(1).toInt();
            EXPECT_EQ(line, twips(report::textHeightMm(u"X"_s, c.font, 120, true, c.lineSpacingMm)));
            EXPECT_NEAR(line, twips(c.fontLineMm + c.lineSpacingMm), twips(0.6));
            EXPECT_TRUE(spacing.hasCaptured(2)) << "a line height of its own, not a multiple";
        }
        if (c.vAlign == report::VAlign::Bottom) {
            const auto above = QRegularExpression(uR"(\\sb(\d+))"_s).match(frame);
            ASSERT_TRUE(above.hasMatch()) << frame.toStdString();
            EXPECT_EQ(above.captured(1).toInt(),
                      twips(40 - report::textHeightMm(text, c.font, 120, true, c.lineSpacingMm)));
        }
    }
}

// A justified piece of a paragraph that the next page continues has its last line stretched, as
// on the page: it ends in a manual line break, which the readers stretch in a justified
// paragraph (Word where the document asks for it). A line break of the text itself ends a
// paragraph instead, since there the page leaves the line before it short.
TEST_F(RtfWriterTest, OnlyTheCutPieceOfAJustifiedTextHasItsLastLineStretched)
{
    struct Case
    {
        QByteArray text;
        report::HAlign align;
        report::VAlign vAlign;
        bool justifyLastLine;
        QByteArray written; // the frame's text in the file
    };
    using report::HAlign;
    using report::VAlign;
    const QList<Case> cases {
        // The blank before the cut would be stretched as well.
        {"Sie liest kurze Texte und ", HAlign::Justify, VAlign::Top, true, "Sie liest kurze Texte und\\line\\par"},
        {"Erster Absatz\nzweiter Absatz bis", HAlign::Justify, VAlign::Top, true,
         "Erster Absatz\\par zweiter Absatz bis\\line\\par"},
        {"Ganzer Absatz\nmit Ende", HAlign::Justify, VAlign::Top, false, "Ganzer Absatz\\par mit Ende\\par"},
        // Only justified text is stretched on the page.
        {"Links Text", HAlign::Left, VAlign::Top, true, "Links Text\\par"},
        // The room above a centred text is above its first paragraph only.
        {"Mitte\nund unten", HAlign::Justify, VAlign::Center, false, "Mitte\\par\\sb0 und unten\\par"},
    };
    PreparedPage p = page({210, 297}, {});
    for (int n = 0; n < cases.size(); ++n) {
        TextItem item = text(QString::fromLatin1(cases[n].text), QRectF(20, 20 + 30 * n, 120, 25));
        item.hAlign = cases[n].align;
        item.vAlign = cases[n].vAlign;
        item.justifyLastLine = cases[n].justifyLastLine;
        p.items.append(item);
    }
    PreparedReport report;
    report.pages = {p};
    const QString path = write(report);
    const QByteArray rtf = readFile(path);

    const QByteArray head = rtf.left(rtf.indexOf("\\sectd"));
    EXPECT_TRUE(head.contains("\\expshrtn")) << "Word stretches lines ended by a line break";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QByteArray frame = frameOf(rtf, c.text.left(5));
        EXPECT_EQ(frame.mid(frame.indexOf(' ' + c.text.left(5)) + 1).toStdString(), (c.written + '\n').toStdString());
    }
    // A reader shows the lines and nothing else.
    const QString read = plainText(path).simplified();
    EXPECT_TRUE(read.contains(u"Sie liest kurze Texte und Erster Absatz zweiter Absatz bis Ganzer Absatz mit Ende"_s))
        << read.toStdString();
}

// --- Headers and footers -----------------------------------------------------------------

TEST_F(RtfWriterTest, PageHeadersAndFootersGoIntoEachSectionsHeaderAndFooter)
{
    PreparedReport report;
    for (int n = 1; n <= 3; ++n) {
        QList<report::Item> items {
            text(u"Förderschule der Stadt Köln"_s, QRectF(10, 10, 150, 8), report::Region::PageHeader),
            text(u"Inhalt %1"_s.arg(n), QRectF(10, 50, 150, 8)),
            text(u"Seite %1/3"_s.arg(n), QRectF(150, 285, 50, 5), report::Region::PageFooter),
        };
        if (n == 2)
            items.removeFirst(); // a page without header items
        report.pages.append(page({210, 297}, items));
    }
    const QString path = write(report);
    const QByteArray rtf = readFile(path);

    // The body holds only the body texts.
    const QString body = plainText(path);
    EXPECT_TRUE(body.contains(u"Inhalt 2"_s));
    EXPECT_FALSE(body.contains(u"Förderschule"_s)) << body.toStdString();
    EXPECT_FALSE(body.contains(u"Seite 1/3"_s)) << body.toStdString();

    const QList<QByteArray> headers = groups(rtf, "header");
    const QList<QByteArray> footers = groups(rtf, "footer");
    ASSERT_EQ(headers.size(), 3);
    ASSERT_EQ(footers.size(), 3);
    EXPECT_EQ(groupText(rtf, headers[0], folder).trimmed(), u"Förderschule der Stadt Köln"_s);
    EXPECT_EQ(groupText(rtf, headers[1], folder).trimmed(), QString()) << "the second page has no header";
    EXPECT_EQ(groupText(rtf, headers[2], folder).trimmed(), u"Förderschule der Stadt Köln"_s);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(groupText(rtf, footers[n], folder).trimmed(), u"Seite %1/3"_s.arg(n + 1));
}

// --- Pictures ----------------------------------------------------------------------------

QImage testPicture()
{
    QImage image(200, 100, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x, y * 2, (x + y) % 256));
    return image;
}

TEST_F(RtfWriterTest, PicturesArePngAtTheirFittedPlace)
{
    struct Case
    {
        bool keepAspect;
        bool center;
        QRectF expectedMm;
    };
    // A 2:1 picture in a 40 x 40 mm box at (100, 20).
    const QList<Case> cases {
        {true, false, QRectF(100, 20, 40, 20)},
        {true, true, QRectF(100, 30, 40, 20)},
        {false, false, QRectF(100, 20, 40, 40)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expectedMm.y() * 100 + c.expectedMm.height());
        report::PictureItem picture;
        picture.image = testPicture();
        picture.rectMm = QRectF(100, 20, 40, 40);
        picture.keepAspect = c.keepAspect;
        picture.center = c.center;
        PreparedReport report;
        report.pages = {page({210, 297}, {picture})};
        const QByteArray rtf = readFile(write(report));

        const QList<QByteArray> pictures = groups(rtf, "pict");
        ASSERT_EQ(pictures.size(), 1);
        const auto m =
            QRegularExpression(
                uR"(\\posx(\d+)\\posy(\d+)\\absw(\d+)[^\n]*\{\\pict\\pngblip\\picw(\d+)\\pich(\d+)\\picwgoal(\d+)\\pichgoal(\d+)\n)"_s)
                .match(QString::fromLatin1(rtf));
        ASSERT_TRUE(m.hasMatch());
        EXPECT_EQ(m.captured(1).toInt(), twips(c.expectedMm.x()));
        EXPECT_EQ(m.captured(2).toInt(), twips(c.expectedMm.y()));
        EXPECT_EQ(m.captured(4).toInt(), 200);
        EXPECT_EQ(m.captured(5).toInt(), 100);
        EXPECT_EQ(m.captured(6).toInt(), twips(c.expectedMm.width()));
        EXPECT_EQ(m.captured(7).toInt(), twips(c.expectedMm.height()));

        // The picture data decode as PNG to the very pixels of the page's picture.
        QByteArray hex = pictures[0].mid(pictures[0].indexOf('\n'));
        hex.chop(1);
        const QByteArray png = QByteArray::fromHex(hex.simplified().replace(" ", ""));
        EXPECT_TRUE(png.startsWith("\x89PNG"));
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(png, "PNG"));
        EXPECT_EQ(decoded.convertToFormat(QImage::Format_ARGB32), testPicture());
    }
}

TEST_F(RtfWriterTest, AnEmptyPictureWritesNoPicture)
{
    report::PictureItem empty;
    empty.rectMm = QRectF(10, 10, 20, 20);
    PreparedReport report;
    report.pages = {page({210, 297}, {empty, text(u"Ohne Logo"_s, QRectF(40, 10, 50, 10))})};
    const QString path = write(report);
    EXPECT_TRUE(groups(readFile(path), "pict").isEmpty());
    EXPECT_TRUE(plainText(path).contains(u"Ohne Logo"_s));
}

// --- Lines and rectangles ----------------------------------------------------------------

struct ShapeFound
{
    int left, top, right, bottom;
    QMap<QString, int> properties;
};

QList<ShapeFound> shapes(const QByteArray &rtf)
{
    QList<ShapeFound> result;
    static const QRegularExpression box(uR"(\\shpleft(-?\d+)\\shptop(-?\d+)\\shpright(-?\d+)\\shpbottom(-?\d+))"_s);
    static const QRegularExpression property(uR"(\{\\sp\{\\sn (\w+)\}\{\\sv (-?\d+)\}\})"_s);
    for (const QByteArray &group : groups(rtf, "shp")) {
        const QString text = QString::fromLatin1(group);
        const auto m = box.match(text);
        if (!m.hasMatch())
            continue;
        ShapeFound shape {
            m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), {}};
        for (auto it = property.globalMatch(text); it.hasNext();) {
            const auto p = it.next();
            shape.properties.insert(p.captured(1), p.captured(2).toInt());
        }
        result.append(shape);
    }
    return result;
}

TEST_F(RtfWriterTest, LinesAndRectanglesAreShapesOnThePage)
{
    report::LineItem horizontal;
    horizontal.fromMm = QPointF(10, 36);
    horizontal.toMm = QPointF(200, 36);
    horizontal.widthMm = 0.5;
    report::LineItem rising;
    rising.fromMm = QPointF(50, 100);
    rising.toMm = QPointF(80, 60);
    rising.color = Qt::red;
    report::ShapeItem filled;
    filled.rectMm = QRectF(20, 120, 100, 30);
    filled.fill = QColor(0, 128, 255);
    filled.frame = {true, Qt::black, 0.3};
    TextItem boxed = text(u"umrandet"_s, QRectF(20, 160, 60, 10));
    boxed.frame = {true, Qt::blue, 0.2};
    PreparedReport report;
    report.pages = {page({210, 297}, {horizontal, rising, filled, boxed})};
    const QList<ShapeFound> found = shapes(readFile(write(report)));
    ASSERT_EQ(found.size(), 4);

    EXPECT_EQ((QList<int> {found[0].left, found[0].top, found[0].right, found[0].bottom}),
              (QList<int> {twips(10), twips(36), twips(200), twips(36)}));
    EXPECT_EQ(found[0].properties.value(u"shapeType"_s), 20);
    EXPECT_EQ(found[0].properties.value(u"fFlipV"_s), 0);
    EXPECT_EQ(found[0].properties.value(u"lineWidth"_s), 18000); // 0.5 mm in EMU
    EXPECT_EQ(found[0].properties.value(u"lineColor"_s), 0);

    // From the bottom-left to the top-right corner of its box.
    EXPECT_EQ((QList<int> {found[1].left, found[1].top, found[1].right, found[1].bottom}),
              (QList<int> {twips(50), twips(60), twips(80), twips(100)}));
    EXPECT_EQ(found[1].properties.value(u"fFlipV"_s), 1);
    EXPECT_EQ(found[1].properties.value(u"lineColor"_s), 0x0000ff);

    EXPECT_EQ(found[2].properties.value(u"shapeType"_s), 1);
    EXPECT_EQ(found[2].properties.value(u"fFilled"_s), 1);
    EXPECT_EQ(found[2].properties.value(u"fillColor"_s), 0xff8000); // blue-green-red order
    EXPECT_EQ(found[2].properties.value(u"fLine"_s), 1);
    EXPECT_EQ(found[2].bottom, twips(150));

    // A text's frame is a rectangle around it without fill.
    EXPECT_EQ((QList<int> {found[3].left, found[3].top, found[3].right, found[3].bottom}),
              (QList<int> {twips(20), twips(160), twips(80), twips(170)}));
    EXPECT_EQ(found[3].properties.value(u"fFilled"_s), 0);
    EXPECT_EQ(found[3].properties.value(u"lineColor"_s), 0xff0000);
}

TEST_F(RtfWriterTest, AReportWithoutPagesIsAnEmptyDocument)
{
    const QString path = write(PreparedReport {});
    EXPECT_TRUE(readFile(path).startsWith("{\\rtf1"));
    EXPECT_TRUE(plainText(path).trimmed().isEmpty());
    EXPECT_TRUE(sections(readFile(path)).isEmpty());
}

// --- Writing safely ----------------------------------------------------------------------

TEST_F(RtfWriterTest, AnUnwritableTargetFailsWithAGermanTextAndLeavesNoFile)
{
    // A folder that does not exist, and a "folder" that is a file (root ignores permissions).
    folder.writeFile(u"datei"_s, "x");
    const QStringList targets {folder.file(u"fehlt/bericht.rtf"_s), folder.file(u"datei/bericht.rtf"_s)};
    PreparedReport report;
    report.pages = {page({210, 297}, {text(u"Text"_s, QRectF(10, 10, 50, 10))})};
    for (const QString &target : targets) {
        SCOPED_TRACE(target.toStdString());
        const Outcome<> written = report::writeRtf(report, target);
        const QString error = written.text();
        EXPECT_FALSE(written);
        EXPECT_TRUE(error.startsWith(u"Die RTF-Datei "_s)) << error.toStdString();
        EXPECT_TRUE(error.contains(u"konnte nicht geschrieben werden"_s)) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(target));
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList {u"datei"_s});
}

TEST_F(RtfWriterTest, ReplacesAnExistingFileAndReportsProgressPerPage)
{
    folder.writeFile(u"bericht.rtf"_s, "alter Inhalt");
    PreparedReport report;
    for (int n = 1; n <= 4; ++n)
        report.pages.append(page({210, 297}, {text(u"Seite %1"_s.arg(n), QRectF(10, 10, 50, 10))}));
    QList<int> progress;
    ASSERT_TRUE(testsupport::succeeded(report::writeRtf(
        report, folder.file(u"bericht.rtf"_s), [&](int done, int total) { progress.append(done * 10 + total); })));
    EXPECT_EQ(progress, (QList<int> {14, 24, 34, 44}));
    EXPECT_TRUE(plainText(folder.file(u"bericht.rtf"_s)).contains(u"Seite 4"_s));
    EXPECT_FALSE(folder.readFile(u"bericht.rtf"_s).contains("alter Inhalt"));
}

} // namespace

// RTF takes no drawing commands: a vector picture goes in as a PNG rendered at 240 dpi for
// its frame, on the white of the paper, with the drawing's colours where the drawing puts them.
TEST_F(RtfWriterTest, VectorPictureIsAPngAtPrintResolution)
{
    report::PictureItem picture;
    picture.rectMm = QRectF(5, 17, 254, 50.8); // 10 × 2 inches
    picture.keepAspect = false;
    picture.drawing = {[](QPainter &painter, const QRectF &rect) {
                           // The left quarter red, the lower half of the rest blue, the upper
                           // half left empty but for a slanted line and a label.
                           painter.fillRect(QRectF(0, 0, rect.width() / 4, rect.height()), Qt::red);
                           painter.fillRect(
                               QRectF(rect.width() / 4, rect.height() / 2, rect.width() * 3 / 4, rect.height() / 2),
                               Qt::blue);
                           painter.setPen(QPen(Qt::black, 1.5));
                           painter.drawLine(QPointF(300, 10), QPointF(900, 90));
                           QFont font(u"Arial"_s);
                           font.setPixelSize(20);
                           painter.setFont(font);
                           painter.drawText(QPointF(350, 60), u"Zuverlässigkeit"_s);
                       },
                       {1000, 200}};
    PreparedReport report;
    report.pages = {page({297, 210}, {picture})};
    const QByteArray rtf = readFile(write(report));
    const QList<QByteArray> pictures = groups(rtf, "pict");
    ASSERT_EQ(pictures.size(), 1);
    const auto m = QRegularExpression(uR"(\\picw(\d+)\\pich(\d+)\\picwgoal(\d+)\\pichgoal(\d+)\n)"_s)
                       .match(QString::fromLatin1(rtf));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(m.captured(1).toInt(), 2400);
    EXPECT_EQ(m.captured(2).toInt(), 480);
    EXPECT_EQ(m.captured(3).toInt(), twips(254));
    EXPECT_EQ(m.captured(4).toInt(), twips(50.8));

    QByteArray hex = pictures[0].mid(pictures[0].indexOf('\n'));
    hex.chop(1);
    const QByteArray png = QByteArray::fromHex(hex.simplified().replace(" ", ""));
    EXPECT_EQ(int(png.at(25)), 2) << "an RGB picture without alpha channel";
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(png, "PNG"));
    ASSERT_EQ(decoded.size(), QSize(2400, 480));
    EXPECT_EQ(decoded.pixelColor(10, 240), QColor(Qt::red));
    EXPECT_EQ(decoded.pixelColor(590, 470), QColor(Qt::red));
    EXPECT_EQ(decoded.pixelColor(610, 470), QColor(Qt::blue));
    EXPECT_EQ(decoded.pixelColor(2390, 470), QColor(Qt::blue));
    EXPECT_EQ(decoded.pixelColor(2390, 10), QColor(Qt::white));
    // Every pixel as rendered for the page, the line's and label's smoothed edges too.
    const QImage rendered = report::renderVectorPicture(picture.drawing, picture.rectMm.size(), 240);
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), rendered.convertToFormat(QImage::Format_RGB32));
}
