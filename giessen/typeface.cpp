// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/typeface.h"

#include "clibase/failure.h"
#include "giessen/commandline.h"
#include "giessen/fontfamily.h"
#include "giessen/fontfile.h"

#include <QFileInfo>
#include <QFont>
#include <QPainterPath>

namespace {

// The outlines are filled as they are drawn, without hinting, so a family and its file
// give the same pictures.
constexpr QFont::HintingPreference hinting = QFont::PreferNoHinting;
constexpr qsizetype choicesNamed = 8;

Failure noFont(const QString &problem)
{
    return {exitBadCall, QStringLiteral("%1: %2\n").arg(QString::fromLatin1(programName), problem)};
}

bool looksLikeFile(const QString &schrift)
{
    static const QStringList fontSuffixes = {
        QStringLiteral("ttf"), QStringLiteral("otf"), QStringLiteral("ttc"),
        QStringLiteral("otc"), QStringLiteral("otb"), QStringLiteral("pfb"),
        QStringLiteral("pfa"), QStringLiteral("t1"),  QStringLiteral("pcf")};
    return schrift.contains(u'/') ||
           fontSuffixes.contains(QFileInfo(schrift).suffix(), Qt::CaseInsensitive);
}

void checkFile(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        throw noFont(QStringLiteral("Die Schriftdatei „%1“ gibt es nicht.").arg(path));
    if (!file.isFile() || !file.isReadable())
        throw noFont(QStringLiteral("Die Schriftdatei „%1“ lässt sich nicht lesen.").arg(path));
}

Failure noFamily(const QString &family)
{
    QString problem =
        QStringLiteral("Die Schrift „%1“ gibt es auf diesem Rechner nicht").arg(family);
    const QString found = standIn(family);
    if (!found.isEmpty())
        problem += QStringLiteral(" (fontconfig nähme stattdessen „%1“)").arg(found);
    const QStringList like = familiesLike(family, choicesNamed);
    if (!like.isEmpty())
        problem += QStringLiteral("; ähnlich heißen „%1“").arg(like.join(QStringLiteral("“, „")));
    return noFont(problem + QStringLiteral(". Die Familien nennt „fc-list : family“. Eine "
                                           "Schriftdatei lässt sich auch mit ihrem Pfad angeben."));
}

QRawFont fromFace(const FamilyFace &face, int pixelSize)
{
    if (face.index == 0)
        return QRawFont(face.file, pixelSize, hinting);
    // A later face of a collection, which Qt opens only by its family.
    QFont request(face.family);
    request.setStyleName(face.style);
    request.setPixelSize(pixelSize);
    request.setHintingPreference(hinting);
    request.setStyleStrategy(QFont::NoFontMerging);
    return QRawFont::fromFont(request);
}

} // namespace

Typeface::Typeface(const QString &schrift, int pixelSize)
{
    if (QFileInfo(schrift).isFile() || looksLikeFile(schrift)) {
        checkFile(schrift);
        m_file = std::make_shared<const FontFile>(schrift, 0);
        m_font = QRawFont(schrift, pixelSize, hinting);
        if (!m_font.isValid()) {
            throw noFont(
                QStringLiteral("„%1“ ist keine TrueType- oder OpenType-Schrift.").arg(schrift));
        }
        return;
    }
    const std::optional<FamilyFace> face = findFamily(schrift);
    if (!face)
        throw noFamily(schrift);
    try {
        m_file = std::make_shared<const FontFile>(face->file, face->index);
    } catch (Failure &failure) {
        // The family's name says more than the path fontconfig has it under.
        failure.message.replace(QStringLiteral("„%1“").arg(face->file),
                                QStringLiteral("Die Schrift „%1“ (%2)").arg(schrift, face->file));
        throw;
    }
    m_font = fromFace(*face, pixelSize);
    if (!m_font.isValid())
        throw noFamily(schrift);
}

Typeface::~Typeface() = default;

QString Typeface::whyLeftOut(QChar character) const
{
    const QList<quint32> glyphs = m_font.glyphIndexesForString(QString(character));
    if (!m_font.supportsCharacter(character) || glyphs.size() != 1 || glyphs.first() == 0) {
        return QStringLiteral("die Schrift „%1“ hat keine Glyphe dafür").arg(m_font.familyName());
    }
    // A blank, or a soft hyphen that only shows at a line's end, may well be empty.
    const bool inkExpected = !character.isSpace() && character.category() != QChar::Other_Format;
    GlyphTrouble trouble = m_file->troubleOf(glyphs.first(), inkExpected);
    // As drawn, too: the glyph's own instructions move its points.
    const QRectF ink = m_font.pathForGlyph(glyphs.first()).boundingRect();
    if (trouble == GlyphTrouble::none && !ink.isEmpty() &&
        !m_file->reach(m_font.pixelSize()).contains(ink))
        trouble = GlyphTrouble::outOfBounds;
    if (trouble != GlyphTrouble::none)
        return troubleText(trouble);
    return {};
}
