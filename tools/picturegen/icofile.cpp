// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icofile.h"

#include "littleendian.h"

namespace {

// Builds an icon file that holds a single 16-colour image: directory, header, palette, colour
// rows, mask rows. The pixels are packed first, because the directory entry ahead of them states
// their size. Opaque pixels take the nearest palette colour, and the others are marked in the
// mask.
constexpr int colours = 16;
constexpr int iconDirSize = 6;
constexpr int dirEntrySize = 16;
constexpr int infoHeaderSize = 40;
constexpr quint16 iconType = 1;

void putByte(QByteArray &out, quint8 value)
{
    out.append(char(value));
}

int distance(QRgb a, QRgb b)
{
    const int r = qRed(a) - qRed(b);
    const int g = qGreen(a) - qGreen(b);
    const int bl = qBlue(a) - qBlue(b);
    return r * r + g * g + bl * bl;
}

quint8 nearestIndex(QRgb colour, const QList<QRgb> &palette)
{
    int best = 0;
    for (int i = 1; i < palette.size(); ++i) {
        // Strictly less, so of equally near entries the first one wins.
        if (distance(colour, palette[i]) < distance(colour, palette[best]))
            best = i;
    }
    return quint8(best);
}

} // namespace

QByteArray encodeIco16(const QImage &picture, const QList<QRgb> &palette)
{
    // The header and size fields count on exactly 16 entries, and an index has to fit in four
    // bits.
    Q_ASSERT(palette.size() == colours);
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = argb.width();
    const int height = argb.height();
    // Both row sizes are padded to 4 bytes, and the divisions by 8 are exact when the width is a
    // multiple of 8: a width of 48 gives 24 bytes of colour and 6, padded to 8, of mask.
    const int colourRowBytes = (width * 4 / 8 + 3) / 4 * 4;
    const int maskRowBytes = (width / 8 + 3) / 4 * 4;

    // Both bitmaps are stored bottom-up, as in a bitmap file.
    QByteArray colourBits;
    QByteArray maskBits;
    for (int y = height - 1; y >= 0; --y) {
        QByteArray colourRow(colourRowBytes, '\0');
        QByteArray maskRow(maskRowBytes, '\0');
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (qAlpha(line[x]) < 128) {
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. The pixel's
                // colour stays at index 0.
                maskRow[x / 8] = char(maskRow[x / 8] | (0x80 >> (x % 8)));
                continue;
            }
            const quint8 index = nearestIndex(line[x], palette);
            // Two pixels share a byte, the even one in the high half: x = 5 goes into the low half
            // of byte 2.
            colourRow[x / 2] = char(colourRow[x / 2] | (x % 2 ? index : index << 4));
        }
        colourBits.append(colourRow);
        maskBits.append(maskRow);
    }

    const quint32 imageBytes =
        quint32(infoHeaderSize + colours * 4 + colourBits.size() + maskBits.size());
    QByteArray out;
    putWord(out, 0);
    putWord(out, iconType);
    putWord(out, 1);

    // A size of 256 wraps to 0 in this byte, which is how the icon format writes 256.
    putByte(out, quint8(width));
    putByte(out, quint8(height));
    putByte(out, colours);
    putByte(out, 0);
    putWord(out, 1);
    putWord(out, 4);
    putLong(out, imageBytes);
    putLong(out, iconDirSize + dirEntrySize);

    putLong(out, infoHeaderSize);
    putLong(out, quint32(width));
    putLong(out, quint32(2 * height)); // colour bitmap and mask, one above the other
    putWord(out, 1);
    putWord(out, 4);
    putLong(out, 0);
    putLong(out, quint32(colourBits.size() + maskBits.size()));
    putLong(out, 0);
    putLong(out, 0);
    putLong(out, colours);
    putLong(out, 0);
    for (QRgb entry : palette) {
        putByte(out, quint8(qBlue(entry)));
        putByte(out, quint8(qGreen(entry)));
        putByte(out, quint8(qRed(entry)));
        putByte(out, 0);
    }
    out.append(colourBits);
    out.append(maskBits);
    return out;
}
