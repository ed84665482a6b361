#include "reports/PngEncoder.h"

#include <QByteArrayView>
#include <QImage>

#include <array>

namespace report {

namespace {

constexpr std::array<quint32, 256> CrcTable = [] {
    std::array<quint32, 256> table {};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

quint32 crc32(QByteArrayView bytes)
{
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = CrcTable[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void appendBigEndian(QByteArray &out, quint32 value)
{
    out += char(value >> 24);
    out += char(value >> 16);
    out += char(value >> 8);
    out += char(value);
}

// A chunk: length, type, data and the CRC over type and data.
void appendChunk(QByteArray &png, const char (&type)[5], QByteArrayView data)
{
    appendBigEndian(png, quint32(data.size()));
    const qsizetype start = png.size();
    png.append(type, 4);
    png.append(data);
    appendBigEndian(png, crc32(QByteArrayView(png).sliced(start)));
}

bool hasTransparency(const QImage &argb)
{
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return true;
        }
    }
    return false;
}

// The rows as PNG's filter stage hands them to zlib, each behind its filter byte. "Up" (each
// byte less the one above it) turns the charts' flat areas and straight edges into runs of
// zeros at one subtraction per byte; choosing a filter per row would cost more time than
// it saves in size.
template <int Channels> QByteArray filteredRows(const QImage &pixels)
{
    constexpr char Up = 2;
    const int width = pixels.width();
    const int height = pixels.height();
    QByteArray rows(height * (1 + qsizetype(width) * Channels), Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(rows.data());
    const auto channels = [&out](QRgb pixel, QRgb above) {
        *out++ = uchar(qRed(pixel) - qRed(above));
        *out++ = uchar(qGreen(pixel) - qGreen(above));
        *out++ = uchar(qBlue(pixel) - qBlue(above));
        if constexpr (Channels == 4)
            *out++ = uchar(qAlpha(pixel) - qAlpha(above));
    };
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        *out++ = Up;
        if (y == 0) {
            // The row above the first counts as zeros.
            for (int x = 0; x < width; ++x)
                channels(line[x], 0);
        } else {
            const auto *above = reinterpret_cast<const QRgb *>(pixels.constScanLine(y - 1));
            for (int x = 0; x < width; ++x)
                channels(line[x], above[x]);
        }
    }
    return rows;
}

} // namespace

QByteArray encodePng(const QImage &image)
{
    if (image.isNull())
        return {};
    // Both formats hold one 0xAARRGGBB word per pixel, alpha not multiplied in, as PNG wants.
    const QImage pixels = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const bool alpha = image.hasAlphaChannel() && hasTransparency(pixels);

    // qCompress puts the length of the input in four bytes before a zlib stream, and a zlib
    // stream is what the image data chunk holds.
    const QByteArray compressed = qCompress(alpha ? filteredRows<4>(pixels) : filteredRows<3>(pixels), 1);
    if (compressed.size() <= 4)
        return {};

    constexpr char RgbColour = 2;
    constexpr char RgbaColour = 6;
    QByteArray header;
    appendBigEndian(header, quint32(pixels.width()));
    appendBigEndian(header, quint32(pixels.height()));
    header += char(8); // bits per channel
    header += alpha ? RgbaColour : RgbColour;
    header += QByteArray(3, '\0'); // deflate, adaptive filtering, no interlace

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.reserve(png.size() + 3 * 12 + header.size() + compressed.size());
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", QByteArrayView(compressed).sliced(4));
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace report
