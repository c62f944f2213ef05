// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one font the pictures come from. Needs the GUI application object.

#include <QPainterPath>
#include <QRawFont>
#include <QString>

#include <memory>
#include <unordered_map>

class FontFile;
enum class GlyphTrouble;

// A character's glyph as the pictures draw it: its outline at the font's size, the origin
// on the baseline at the start of the advance, y downwards, filled as the font's format
// fills it.
struct Glyph
{
    quint32 index = 0; // 0: the font has none
    QPainterPath outline;
    qreal advance = 0;
};

class Typeface
{
public:
    // `schrift` is the path of a font file, or a family by a name fontconfig lists for it;
    // `stil` one of its styles, or of a variable font's named instances (empty: the
    // family's regular face, the file's first). Throws a Failure when there is no such
    // file, family or style, when it is no font, or one without outlines (bitmaps, colour
    // pictures): a family that fontconfig only stands in for with another is no such
    // family.
    Typeface(const QString &schrift, const QString &stil, int pixelSize);
    ~Typeface();

    const QRawFont &font() const { return m_font; }

    // Drawn once, and kept for the run.
    const Glyph &glyphOf(QChar character) const;

    // The font file and the face in it that the pictures come from, as FreeType numbers
    // faces: with a variable font's named instance in the upper bits.
    const QString &file() const { return m_path; }
    int faceIndex() const { return m_faceIndex; }

    // Why the font gives no picture of the character: it has no glyph for it (whatever Qt
    // would put in its place), or one that cannot be drawn. Empty when it gives one;
    // nothing is borrowed from other fonts.
    QString whyLeftOut(QChar character) const;
    bool casts(QChar character) const { return whyLeftOut(character).isEmpty(); }

    // Why the picture of a character that is no blank is blank: the font draws it so, its
    // glyph being empty by design. Empty when it has ink, or is a blank.
    QString whyBlank(QChar character) const;

private:
    GlyphTrouble troubleOf(QChar character) const;

    QRawFont m_font;
    QString m_path;
    int m_faceIndex = 0;
    int m_instance = 0; // of a variable font, from 1; 0 for its default
    std::shared_ptr<const FontFile> m_file;
    // Node by node, so that a glyph handed out stays where it is as others are added.
    mutable std::unordered_map<char16_t, Glyph> m_glyphs;
    mutable std::unordered_map<char16_t, GlyphTrouble> m_troubles;
};
