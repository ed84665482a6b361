#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// Reading our PDFs back with the poppler tools, as a user's PDF reader would see them.
namespace pdftext {

inline constexpr double MM_PER_POINT = 25.4 / 72.0;

struct Word
{
    QString text;
    QRectF rectMm; // from the page's top-left corner
};

struct Page
{
    double widthMm = 0;
    double heightMm = 0;
    QList<Word> words;

    // All words in reading order joined by blanks.
    QString text() const
    {
        QStringList parts;
        for (const Word &w : words)
            parts.append(w.text);
        return parts.join(u' ');
    }

    // The words of phrase (split at blanks) following one another; the rectangle of its
    // first word, or a null rectangle when the phrase is not on the page.
    QRectF find(const QString &phrase, int occurrence = 0) const
    {
        const QStringList parts = phrase.split(u' ', Qt::SkipEmptyParts);
        for (int i = 0; i + parts.size() <= words.size(); ++i) {
            bool match = true;
            for (int k = 0; k < parts.size() && match; ++k)
                match = words[i + k].text == parts[k];
            if (match && occurrence-- == 0)
                return words[i].rectMm;
        }
        return QRectF();
    }

    int count(const QString &phrase) const
    {
        int n = 0;
        while (!find(phrase, n).isNull())
            ++n;
        return n;
    }
};

inline QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

// The words of every page by pdftotext -bbox; empty when the file cannot be read.
inline QList<Page> read(const QString &pdf)
{
    const QByteArray xml = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QList<Page> pages;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = reader.attributes();
        const auto number = [&](const char *name) {
            return attributes.value(QLatin1StringView(name)).toDouble() * MM_PER_POINT;
        };
        if (reader.name() == QLatin1StringView("page")) {
            pages.append(Page {number("width"), number("height"), {}});
        } else if (reader.name() == QLatin1StringView("word") && !pages.isEmpty()) {
            const QRectF rect(QPointF(number("xMin"), number("yMin")), QPointF(number("xMax"), number("yMax")));
            pages.last().words.append(Word {reader.readElementText(), rect});
        }
    }
    return pages;
}

// The words whose centre lies inside rect, line by line from the top.
inline QList<Word> wordsIn(const Page &page, const QRectF &rect)
{
    QList<Word> found;
    for (const Word &w : page.words)
        if (rect.contains(w.rectMm.center()))
            found.append(w);
    std::sort(found.begin(), found.end(), [](const Word &a, const Word &b) {
        if (std::abs(a.rectMm.top() - b.rectMm.top()) > 1)
            return a.rectMm.top() < b.rectMm.top();
        return a.rectMm.left() < b.rectMm.left();
    });
    return found;
}

// The words of expected, as the boxes print them: the shown words joined give the text,
// and a word of the text is split over two lines only after a hyphen or a slash. With a
// cut, the shown words give the beginning of the text and the last ends in the cut mark.
inline ::testing::AssertionResult printsWhole(const QString &expected, const QList<Word> &shown, bool cut)
{
    QStringList words = expected.simplified().split(u' ', Qt::SkipEmptyParts);
    QStringList printed;
    for (const Word &w : shown)
        printed.append(w.text);
    if (cut) {
        if (printed.isEmpty() || !printed.last().endsWith(QChar(0x2026)))
            return ::testing::AssertionFailure() << "cut without the mark: " << printed.join(u' ').toStdString();
        printed.last().chop(1);
        if (printed.last().isEmpty())
            printed.removeLast();
    }
    qsizetype next = 0;
    for (qsizetype w = 0; w < words.size(); ++w) {
        QString rest = words[w];
        while (!rest.isEmpty()) {
            if (next == printed.size()) {
                if (cut)
                    return ::testing::AssertionSuccess();
                return ::testing::AssertionFailure()
                    << "missing from \"" << words[w].toStdString() << "\" on: " << printed.join(u' ').toStdString();
            }
            const QString &piece = printed[next++];
            const bool lastOfCut = cut && next == printed.size();
            if (!rest.startsWith(piece)
                || (piece.size() < rest.size() && !lastOfCut && !piece.endsWith(u'-') && !piece.endsWith(u'/'))) {
                return ::testing::AssertionFailure()
                    << "\"" << piece.toStdString() << "\" breaks \"" << words[w].toStdString()
                    << "\" in: " << printed.join(u' ').toStdString();
            }
            rest = rest.mid(piece.size());
            if (lastOfCut && !rest.isEmpty())
                return ::testing::AssertionSuccess();
        }
    }
    if (next != printed.size())
        return ::testing::AssertionFailure() << "more than the text: " << printed.join(u' ').toStdString();
    return ::testing::AssertionSuccess();
}

// Output of a poppler tool (pdfinfo, pdffonts, pdfimages -list) for the file.
inline QString tool(const QString &program, const QString &pdf, const QStringList &options = {})
{
    return QString::fromUtf8(run(program, options + QStringList {pdf}));
}

// Page page (from 1) of the PDF as a picture at dpi, by pdftoppm writing next to prefix; a null
// image when the page cannot be drawn.
inline QImage render(const QString &pdf, int page, int dpi, const QString &prefix)
{
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"),
         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// How many pixels of the picture in rectMm (millimetres from the page's top-left corner) are
// darker than paper, as ink would be.
inline int inkIn(const QImage &page, double pageWidthMm, const QRectF &rectMm)
{
    const double pixelsPerMm = page.width() / pageWidthMm;
    int ink = 0;
    for (int y = int(rectMm.top() * pixelsPerMm); y < int(rectMm.bottom() * pixelsPerMm); ++y)
        for (int x = int(rectMm.left() * pixelsPerMm); x < int(rectMm.right() * pixelsPerMm); ++x)
            ink += page.valid(x, y) && qGray(page.pixel(x, y)) < 200;
    return ink;
}

// Lines of pdfimages -list after its two heading lines: one per image.
inline QStringList images(const QString &pdf)
{
    QStringList lines =
        tool(QStringLiteral("pdfimages"), pdf, {QStringLiteral("-list")}).split(u'\n', Qt::SkipEmptyParts);
    return lines.mid(2);
}

} // namespace pdftext
