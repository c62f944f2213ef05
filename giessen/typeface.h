// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one font the pictures come from. Needs the GUI application object.

#include <QRawFont>
#include <QString>

#include <memory>

class FontFile;

class Typeface
{
public:
    // `schrift` is the path of a font file, or a family by a name fontconfig lists for it.
    // Throws a Failure when there is no such file or family, when it is no font, or one
    // without outlines (bitmaps, colour pictures): a family that fontconfig only stands
    // in for with another is no such family.
    Typeface(const QString &schrift, int pixelSize);
    ~Typeface();

    const QRawFont &font() const { return m_font; }

    // Why the font gives no picture of the character: it has no glyph for it, or one that
    // cannot be drawn. Empty when it gives one; nothing is borrowed from other fonts.
    QString whyLeftOut(QChar character) const;
    bool casts(QChar character) const { return whyLeftOut(character).isEmpty(); }

private:
    QRawFont m_font;
    std::shared_ptr<const FontFile> m_file;
};
