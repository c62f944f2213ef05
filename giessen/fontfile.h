// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A font file as FreeType sees it, before Qt reads it whole: whether it is a font at all,
// whether it has outlines to cast from, and which of its glyphs can be drawn.

#include <QByteArray>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

enum class GlyphTrouble
{
    none,
    notInFont,     // the font has no glyph for the character
    cannotLoad,    // FreeType cannot read the glyph's data
    noOutline,     // a glyph that should show ink has none
    outOfBounds,   // its outline reaches far beyond the font's box, as damaged data does
    emptyByDesign, // no outline, and the font stores none: it draws the character blank
};

// The whole font file, for FreeType and HarfBuzz to read from memory (on Windows they
// would open a path in the ANSI code page, which cannot name every file); empty when it
// cannot be read or is larger than any font.
QByteArray fontFileBytes(const QString &path);

class FontFile
{
public:
    // `faceIndex` as FreeType numbers faces, with a named instance in its upper bits.
    // Throws a Failure when the file is no font (told from its first bytes), or when its
    // glyphs are pictures, not outlines: a bitmap font or a colour font.
    FontFile(const QString &path, int faceIndex);
    ~FontFile();
    FontFile(const FontFile &) = delete;
    FontFile &operator=(const FontFile &) = delete;

    // The whole file, as read once.
    const QByteArray &bytes() const;

    // The glyph the font's own Unicode map gives the character, 0 when it has none; or
    // nullopt for a font without a Unicode map (a symbol font), whose own mapping is taken.
    std::optional<unsigned> glyphIndexOf(char32_t character) const;

    // `inkExpected`: the character is no blank, so an empty glyph is worth telling.
    GlyphTrouble troubleOf(unsigned glyphIndex, bool inkExpected) const;

    // The glyph as FreeType draws it at `pixelSize`, unhinted, the origin on the baseline and
    // y downwards as Qt paints, and its advance: for a variable font's named instance, which
    // Qt cannot open, from that instance's outlines.
    struct Outline
    {
        QPainterPath path;
        qreal advance = 0;
    };
    Outline outlineOf(unsigned glyphIndex, int pixelSize) const;

    // Where the font's glyphs may reach as drawn at `pixelSize`, the baseline's origin at
    // 0,0 and y downwards as Qt paints: the font's box, give or take rounding. A glyph's
    // own instructions move its points as it is drawn, damaged ones anywhere.
    QRectF reach(qreal pixelSize) const;

private:
    struct Face;
    std::unique_ptr<Face> m_face;
};

// Why a glyph was left out, as the report says it; for an empty one by design, why its
// picture is blank.
QString troubleText(GlyphTrouble trouble);
