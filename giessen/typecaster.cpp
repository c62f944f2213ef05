// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/typecaster.h"

#include "giessen/typeface.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Antialiasing touches every pixel that the outline reaches into, so the ink's extent
// is rounded outwards to whole pixels.
int pixelsAbove(const QRectF &ink)
{
    return int(std::ceil(-ink.top()));
}
int pixelsBelow(const QRectF &ink)
{
    return int(std::ceil(ink.bottom()));
}

} // namespace

Typecaster::Typecaster(const Typeface &typeface, const QString &characters) : m_typeface(typeface)
{
    const QRawFont &font = typeface.font();
    m_baseline = int(std::ceil(font.ascent()));
    int below = int(std::ceil(font.descent()));
    for (const QChar character : characters) {
        // A glyph that cannot be drawn is left out, and its damage sets no one's height.
        if (!typeface.casts(character))
            continue;
        const QRectF ink = typeface.glyphOf(character).outline.boundingRect();
        if (ink.isEmpty())
            continue;
        m_baseline = std::max(m_baseline, pixelsAbove(ink));
        below = std::max(below, pixelsBelow(ink));
    }
    m_height = std::max(1, m_baseline + below);
}

Typecaster::Placement Typecaster::placement(QChar character, qreal shift) const
{
    const Glyph &glyph = m_typeface.glyphOf(character);
    const QRectF ink = glyph.outline.boundingRect();
    const int advance = int(std::lround(glyph.advance));
    int origin = 0;
    int width = advance;
    if (!ink.isEmpty()) {
        origin = std::max(0, int(std::ceil(-ink.left())));
        width = std::max(origin + advance, int(std::ceil(origin + shift + ink.right())));
    }
    // A GIF has at least one pixel in each direction.
    return {glyph.advance, origin, std::max(1, width), shift};
}

Coverage Typecaster::cast(QChar character, int density, qreal shift) const
{
    const Glyph &glyph = m_typeface.glyphOf(character);
    const QRectF ink = glyph.outline.boundingRect();
    const Placement place = placement(character, shift);
    const int width = place.width * density;
    const int height = m_height * density;

    QImage mask(width, height, QImage::Format_Alpha8);
    mask.fill(0);
    if (!ink.isEmpty()) {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(density, density);
        painter.translate(place.origin + place.shift, m_baseline);
        painter.fillPath(glyph.outline, Qt::black);
    }

    Coverage coverage{width, height, std::vector<unsigned char>(std::size_t(width) * height)};
    for (int y = 0; y < height; ++y)
        std::copy_n(mask.constScanLine(y), width,
                    coverage.levels.begin() + std::ptrdiff_t(y) * width);
    return coverage;
}
