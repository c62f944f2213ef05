// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bmpfile.h"

#include "littleendian.h"

namespace {

// Builds a bitmap file in memory: file header, information header, then the pixel rows. Fields are
// told apart by position alone, so the order and width of the writes are the file's layout.
constexpr int fileHeaderSize = 14;
constexpr int infoHeaderSize = 40;
constexpr int bitsPerPixel = 24;
constexpr quint32 uncompressed = 0;     // BI_RGB
constexpr qint32 pixelsPerMetre = 3780; // 96 dots per inch, the screen the window is laid out for

} // namespace

QByteArray encodeBmp24(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    // Rounds up to a multiple of 4: a width of 894 has 2682 bytes of colour, and 2685 / 4 * 4 in
    // whole numbers gives 2684.
    const int rowBytes = (rgb.width() * 3 + 3) / 4 * 4;
    const quint32 pixelBytes = quint32(rowBytes) * quint32(rgb.height());
    const quint32 offset = fileHeaderSize + infoHeaderSize;

    QByteArray out;
    out.reserve(int(offset + pixelBytes));
    out.append("BM", 2);
    putLong(out, offset + pixelBytes);
    putWord(out, 0);
    putWord(out, 0);
    putLong(out, offset);

    putLong(out, infoHeaderSize);
    putLong(out, quint32(rgb.width()));
    putLong(out, quint32(rgb.height())); // positive height: rows stored bottom-up
    putWord(out, 1);
    putWord(out, bitsPerPixel);
    putLong(out, uncompressed);
    putLong(out, pixelBytes);
    putLong(out, quint32(pixelsPerMetre));
    putLong(out, quint32(pixelsPerMetre));
    putLong(out, 0); // no palette
    putLong(out, 0);

    // One buffer serves all rows. The loop does not touch the padding behind the last pixel, so it
    // keeps the zeros set here.
    QByteArray row(rowBytes, '\0');
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const uchar *source = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            row[3 * x] = char(source[3 * x + 2]); // stored blue, green, red
            row[3 * x + 1] = char(source[3 * x + 1]);
            row[3 * x + 2] = char(source[3 * x]);
        }
        out.append(row);
    }
    return out;
}
