#pragma once

#include <QByteArray>

class QImage;

// PNG files for the pictures the RTF output embeds. Qt's own writer chooses a filter for
// every row and compresses thoroughly, which costs tens of milliseconds for each rating
// chart at print resolution; a print of all forms holds many of them. This one filters
// every row the same cheap way and compresses at zlib's fastest level: files a little
// larger, written many times faster, read by every PNG reader.
namespace report {

// The image as a PNG file of 8-bit channels: RGB, or RGBA when some pixel is not opaque.
// A null image, or one that cannot be compressed (out of memory), gives an empty array.
QByteArray encodePng(const QImage &image);

} // namespace report
