// Tests the PNG encoder of the RTF pictures with the readers a user's program has: Qt's
// reader (libpng, which also rejects a chunk whose CRC is wrong) must give back every pixel,
// and the file tool must take the files for PNG.
#include "reports/PngEncoder.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Colours that change across and down the picture, up and down, so that the differences to
// the row above wrap around in both directions.
QImage pattern(QImage::Format format, int width, int height, bool transparent = false)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int alpha = transparent ? (x * 37 + y * 11) % 256 : 255;
            image.setPixel(x, y, qRgba((x * 7) % 256, (255 - y * 5) % 256, (x * y) % 256, alpha));
        }
    }
    return image.convertToFormat(format);
}

QImage palettePicture()
{
    QImage image(40, 30, QImage::Format_Indexed8);
    image.setColorTable({qRgb(255, 255, 255), qRgb(200, 0, 0), qRgb(0, 0, 200), qRgb(0, 0, 0)});
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, uint((x / 10 + y / 10) % 4));
    return image;
}

struct Case
{
    const char *name;
    QImage image;
    bool alpha; // the file must carry an alpha channel
};

QList<Case> cases()
{
    return {
        {"rendered chart (RGB32)", pattern(QImage::Format_RGB32, 200, 100), false},
        {"odd width", pattern(QImage::Format_RGB32, 333, 7), false},
        {"one pixel", pattern(QImage::Format_RGB32, 1, 1), false},
        {"one column", pattern(QImage::Format_RGB32, 1, 50), false},
        {"alpha channel, all opaque", pattern(QImage::Format_ARGB32, 64, 64), false},
        {"transparent", pattern(QImage::Format_ARGB32, 64, 48, true), true},
        {"transparent, premultiplied", pattern(QImage::Format_ARGB32_Premultiplied, 64, 48, true), true},
        {"24-bit", pattern(QImage::Format_RGB888, 31, 17), false},
        {"grey", pattern(QImage::Format_Grayscale8, 50, 20), false},
        {"palette logo", palettePicture(), false},
    };
}

quint32 bigEndian(const QByteArray &bytes, qsizetype at)
{
    return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 | quint32(quint8(bytes[at + 2])) << 8
        | quint32(quint8(bytes[at + 3]));
}

TEST(PngEncoderTest, EveryPictureDecodesToItsOwnPixels)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        const QByteArray png = report::encodePng(c.image);
        ASSERT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
        // The header: size, eight bits a channel, RGB or RGBA.
        ASSERT_EQ(png.mid(12, 4), "IHDR");
        EXPECT_EQ(bigEndian(png, 16), quint32(c.image.width()));
        EXPECT_EQ(bigEndian(png, 20), quint32(c.image.height()));
        EXPECT_EQ(int(png[24]), 8);
        EXPECT_EQ(int(png[25]), c.alpha ? 6 : 2);

        QBuffer buffer;
        buffer.setData(png);
        QImageReader reader(&buffer);
        EXPECT_EQ(reader.format(), "png");
        const QImage decoded = reader.read();
        ASSERT_FALSE(decoded.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(decoded.hasAlphaChannel(), c.alpha);
        EXPECT_EQ(decoded.convertToFormat(QImage::Format_ARGB32), c.image.convertToFormat(QImage::Format_ARGB32));
    }
}

TEST(PngEncoderTest, TheFileToolTakesThemForPng)
{
    const QString file = QStandardPaths::findExecutable(u"file"_s);
    if (file.isEmpty())
        GTEST_SKIP() << "the file tool is not installed";
    testsupport::TempFolder folder;
    const struct
    {
        QImage image;
        QString expected;
    } files[] {
        {pattern(QImage::Format_RGB32, 333, 7), u"PNG image data, 333 x 7, 8-bit/color RGB, non-interlaced"_s},
        {pattern(QImage::Format_ARGB32, 64, 48, true), u"PNG image data, 64 x 48, 8-bit/color RGBA, non-interlaced"_s},
    };
    for (const auto &f : files) {
        SCOPED_TRACE(f.expected.toStdString());
        ASSERT_TRUE(folder.writeFile(u"bild.png"_s, report::encodePng(f.image)));
        QProcess tool;
        tool.start(file, {u"-b"_s, folder.file(u"bild.png"_s)});
        ASSERT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()).trimmed(), f.expected);
    }
}

TEST(PngEncoderTest, ANullImageGivesNoFile)
{
    EXPECT_TRUE(report::encodePng(QImage()).isEmpty());
}

} // namespace
