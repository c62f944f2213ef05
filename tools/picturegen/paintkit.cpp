// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "paintkit.h"

#include <QFontInfo>
#include <QPainter>
#include <QRadialGradient>
#include <QRawFont>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace paintkit {

// Steps the state by a fixed constant, wrapping at 64 bits, and scrambles only a copy of it. A
// result therefore depends on the seed and on how many values were drawn before it: one extra call
// anywhere shifts all later values from the same object and so changes what they draw.
double Noise::next()
{
    // splitmix64
    state += 0x9E3779B97F4A7C15ull;
    quint64 z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits are what a double holds exactly. The largest result is (2^53 - 1) / 2^53, so
    // 1 is never reached.
    return double(z >> 11) / double(1ull << 53);
}

QColor mixed(const QColor &from, const QColor &to, double amount)
{
    // Linear per channel, alpha included: from 100 to 200 with amount 0.25 gives 125. The amount
    // is not clamped, so callers keep it within 0 to 1 or a channel may leave 0 to 255.
    const auto channel = [amount](int a, int b) { return int(std::lround(a + (b - a) * amount)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()), channel(from.alpha(), to.alpha()));
}

QFont requireFont(const QString &family, int pixelSize, int weight, bool italic)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    // QFontInfo tells which family the request resolved to, while QFont itself only repeats the
    // name asked for.
    if (QFontInfo(font).family() != family) {
        std::fprintf(stderr,
                     "picturegen: the font \"%s\" is missing (see tools/debian-packages.txt)\n",
                     qPrintable(family));
        std::exit(1);
    }
    return font;
}

void requireGlyphs(const QFont &font, const QString &text)
{
    // A raw font stands for one physical face, so its answer is not blurred by Qt's fallback to
    // other fonts.
    const QRawFont raw = QRawFont::fromFont(font);
    for (const QChar ch : text) {
        if (!ch.isSpace() && !raw.supportsCharacter(ch)) {
            std::fprintf(stderr, "picturegen: the font \"%s\" has no glyph for \"%s\"\n",
                         qPrintable(font.family()), qPrintable(QString(ch)));
            std::exit(1);
        }
    }
}

namespace {

// One box pass along rows (or, transposed, columns) over premultiplied ARGB.
void boxPass(QImage &image, int radius, bool alongRows)
{
    const int length = alongRows ? image.width() : image.height();
    const int lines = alongRows ? image.height() : image.width();
    const int window = 2 * radius + 1;
    // The pass writes into the image it reads, and the window still needs the old values of pixels
    // already overwritten, so each line is copied first.
    QList<QRgb> source(length);
    for (int line = 0; line < lines; ++line) {
        const auto at = [&](int i) -> QRgb & {
            return alongRows ? reinterpret_cast<QRgb *>(image.scanLine(line))[i]
                             : reinterpret_cast<QRgb *>(image.scanLine(i))[line];
        };
        for (int i = 0; i < length; ++i)
            source[i] = at(i);
        int sum[4] = {0, 0, 0, 0};
        // Positions outside the line add nothing while the divisor stays at the full window, so
        // the picture fades towards transparent at its borders.
        const auto add = [&](int i, int sign) {
            if (i < 0 || i >= length)
                return;
            sum[0] += sign * qAlpha(source[i]);
            sum[1] += sign * qRed(source[i]);
            sum[2] += sign * qGreen(source[i]);
            sum[3] += sign * qBlue(source[i]);
        };
        // Loads all of the first window but its last pixel, which the loop below adds. With radius
        // 1 this takes -1 and 0; at i = 0 the loop adds 1, writes the mean of -1 to 1, then drops
        // -1. The cost per pixel does not grow with the radius.
        for (int i = -radius; i < radius; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            add(i + radius, 1);
            // Division rounds down for all four channels alike, so no colour exceeds its alpha and
            // the pixel stays valid premultiplied ARGB.
            at(i) = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            add(i - radius, -1);
        }
    }
}

} // namespace

QImage blurred(const QImage &picture, int radius)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three passes of half the radius reach about one and a half times it: radius 10 gives passes
    // of 5 and a reach of 15. The minimum of 1 keeps small radii from blurring nothing.
    const int passRadius = qMax(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, passRadius, true);
        boxPass(image, passRadius, false);
    }
    return image;
}

void dropShadow(QPainter &painter, const QPainterPath &shape, QPointF offset, int blur,
                const QColor &colour)
{
    // Room for the blur to run out before the layer's border, or the shadow would end in a hard
    // edge. A blur of 3 spreads 3 pixels and gets a margin of 8.
    const int margin = 2 * blur + 2;
    const QRect bounds =
        shape.boundingRect().toAlignedRect().adjusted(-margin, -margin, margin, margin);
    QImage layer(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the layer is read for blurring.
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-bounds.topLeft());
        p.fillPath(shape, colour);
    }
    painter.drawImage(QPointF(bounds.topLeft()) + offset, blurred(layer, blur));
}

void glow(QPainter &painter, QPointF centre, double radius, const QColor &colour)
{
    QRadialGradient light(centre, radius);
    QColor clear = colour;
    clear.setAlpha(0);
    QColor half = colour;
    // Multiplied before dividing, as 2 / 5 alone is zero in integers: alpha 100 becomes 40.
    half.setAlpha(colour.alpha() * 2 / 5);
    light.setColorAt(0, colour);
    light.setColorAt(0.45, half);
    light.setColorAt(1, clear);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

void brassScrew(QPainter &painter, QPointF centre, double radius, double slotDegrees)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath head;
    head.addEllipse(centre, radius, radius);
    dropShadow(painter, head, QPointF(0.8, 1.0), 2, QColor(0, 0, 0, 150));

    QRadialGradient metal(centre - QPointF(radius * 0.35, radius * 0.4), radius * 1.3);
    metal.setColorAt(0, QColor(255, 238, 170));
    metal.setColorAt(0.45, QColor(214, 168, 72));
    metal.setColorAt(1, QColor(112, 78, 24));
    painter.setPen(QPen(QColor(86, 60, 20), 0.8));
    painter.setBrush(metal);
    painter.drawEllipse(centre, radius, radius);

    // With the origin moved to the centre first, the rotation turns the slot about the screw's
    // middle. The light line is drawn first so that the dark slot covers its upper part.
    painter.translate(centre);
    painter.rotate(slotDegrees);
    const double reach = radius * 0.78;
    painter.setPen(QPen(QColor(255, 236, 176, 170), 1.0, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(-reach, 0.7), QPointF(reach, 0.7));
    painter.setPen(QPen(QColor(70, 46, 12), 1.1, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(-reach, 0), QPointF(reach, 0));
    painter.restore();
}

void metalPlate(QPainter &painter, const QRectF &plate, double cornerRadius, const QColor &base,
                Noise &noise)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(plate, cornerRadius, cornerRadius);
    dropShadow(painter, outline, QPointF(1.5, 2.0), 3, QColor(0, 0, 0, 170));

    QLinearGradient shade(plate.topLeft(), plate.bottomLeft());
    shade.setColorAt(0, base.lighter(112));
    shade.setColorAt(0.5, base);
    shade.setColorAt(1, base.darker(118));
    painter.fillPath(outline, shade);

    // Brushing: faint streaks along the plate.
    painter.setClipPath(outline, Qt::IntersectClip);
    // Each row draws three noise values, so a plate's height decides what the next user of the
    // same noise receives.
    for (double y = plate.top() + 0.5; y < plate.bottom(); y += 1.0) {
        // The sign picks white or black and the size sets the opacity: 4 gives white at alpha 8,
        // -4 black at alpha 8, and 0 leaves no visible streak.
        const int shift = int(noise.between(-9, 9));
        painter.setPen(
            QPen(shift > 0 ? QColor(255, 255, 255, shift * 2) : QColor(0, 0, 0, -shift * 2), 1.0));
        const double start = plate.left() + noise.between(0, plate.width() * 0.5);
        painter.drawLine(QPointF(start, y), QPointF(start + noise.between(10, plate.width()), y));
    }
    painter.setClipping(false);

    // Half a pixel inwards, the one-wide outline lies wholly inside the plate.
    const QRectF edge = plate.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 150), 1.0));
    // Only the left and top sides move inwards; on the right and bottom the dark outline drawn
    // next covers the light one.
    painter.drawRoundedRect(edge.adjusted(0.6, 0.6, 0, 0), cornerRadius, cornerRadius);
    painter.setPen(QPen(base.darker(190), 1.0));
    painter.drawRoundedRect(edge, cornerRadius, cornerRadius);
    painter.restore();
}

void groove(QPainter &painter, const QRectF &outline, double cornerRadius, const QColor &ground)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The light line goes first, so the dark one wins where they cross.
    painter.setPen(QPen(ground.lighter(150), 1.0));
    painter.drawRoundedRect(outline.translated(1, 1), cornerRadius, cornerRadius);
    painter.setPen(QPen(ground.darker(175), 1.0));
    painter.drawRoundedRect(outline, cornerRadius, cornerRadius);
    painter.restore();
}

void engravedText(QPainter &painter, const QRectF &box, int flags, const QString &text,
                  const QFont &font, const QColor &ink, const QColor &edge)
{
    requireGlyphs(font, text);
    painter.save();
    painter.setFont(font);
    // The edge copy sits one unit lower and is drawn first, leaving only a rim visible below the
    // ink.
    painter.setPen(edge);
    painter.drawText(box.translated(0, 1), flags, text);
    painter.setPen(ink);
    painter.drawText(box, flags, text);
    painter.restore();
}

void setTransparentPixels(QImage &strip, const QRect &cell, QRgb key, const QList<QPoint> &pixels)
{
    // The comparison below includes alpha, so the key is made opaque to match opaque pixels. The
    // strip must hold 32-bit pixels, and the cell must lie inside it.
    key |= 0xFF000000u;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(strip.scanLine(y));
        for (int x = cell.left(); x <= cell.right(); ++x) {
            // Blue moves down by one, or up to 1 when it is 0: 255 becomes 254.
            if (line[x] == key)
                line[x] = qRgb(qRed(key), qGreen(key), qBlue(key) > 0 ? qBlue(key) - 1 : 1);
        }
    }
    // Runs after the sweep, which would otherwise shift these pixels too. Their positions count
    // from the cell's top left corner.
    for (const QPoint &pixel : pixels)
        strip.setPixel(cell.topLeft() + pixel, key);
}

} // namespace paintkit
