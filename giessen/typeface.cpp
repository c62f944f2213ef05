// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/typeface.h"

#include "clibase/failure.h"
#include "giessen/commandline.h"
#include "giessen/fontfamily.h"
#include "giessen/fontfile.h"

#include <QFileInfo>
#include <QFont>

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
        problem += QStringLiteral(" (statt ihrer käme „%1“)").arg(found);
    const QStringList like = familiesLike(family, choicesNamed);
    if (!like.isEmpty())
        problem += QStringLiteral("; ähnlich heißen „%1“").arg(like.join(QStringLiteral("“, „")));
    return noFont(problem + QStringLiteral(". Die Familien nennt „fc-list : family“; eine "
                                           "Schriftdatei geht mit ihrem Pfad."));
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
        m_path = schrift;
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
    m_path = face->file;
    m_faceIndex = face->index;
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

const Glyph &Typeface::glyphOf(QChar character) const
{
    const auto kept = m_glyphs.constFind(character);
    if (kept != m_glyphs.cend())
        return *kept;
    Glyph glyph;
    const QList<quint32> indexes = m_font.glyphIndexesForString(QString(character));
    if (m_font.supportsCharacter(character) && indexes.size() == 1)
        glyph.index = indexes.first();
    glyph.outline = m_font.pathForGlyph(glyph.index);
    // TrueType, CFF and Type 1 outlines are all filled by the non-zero winding rule, so
    // that where two contours of a glyph overlap, the overlap is ink; a path is filled
    // odd-even unless told otherwise.
    glyph.outline.setFillRule(Qt::WindingFill);
    glyph.advance = m_font.advancesForGlyphIndexes(QList<quint32>{glyph.index}).value(0).x();
    return *m_glyphs.insert(character, glyph);
}

GlyphTrouble Typeface::troubleOf(QChar character) const
{
    const auto kept = m_troubles.constFind(character);
    if (kept != m_troubles.cend())
        return *kept;
    const Glyph &glyph = glyphOf(character);
    GlyphTrouble trouble = GlyphTrouble::none;
    // Qt stands in for some characters the font lacks with others of its own (a blank for
    // the no-break space); the font's own map says what it has.
    const std::optional<unsigned> own = m_file->glyphIndexOf(character.unicode());
    if (glyph.index == 0 || (own && *own != glyph.index)) {
        trouble = GlyphTrouble::notInFont;
    } else {
        // A blank, or a soft hyphen that only shows at a line's end, may well be empty.
        const bool inkExpected =
            !character.isSpace() && character.category() != QChar::Other_Format;
        trouble = m_file->troubleOf(glyph.index, inkExpected);
        // As drawn, too: the glyph's own instructions move its points.
        const QRectF ink = glyph.outline.boundingRect();
        if (trouble == GlyphTrouble::none && !ink.isEmpty() &&
            !m_file->reach(m_font.pixelSize()).contains(ink))
            trouble = GlyphTrouble::outOfBounds;
    }
    m_troubles.insert(character, trouble);
    return trouble;
}

QString Typeface::whyLeftOut(QChar character) const
{
    const GlyphTrouble trouble = troubleOf(character);
    if (trouble == GlyphTrouble::none || trouble == GlyphTrouble::emptyByDesign)
        return {};
    if (trouble == GlyphTrouble::notInFont)
        return QStringLiteral("die Schrift „%1“ hat kein Zeichen dafür").arg(m_font.familyName());
    return troubleText(trouble);
}

QString Typeface::whyBlank(QChar character) const
{
    const GlyphTrouble trouble = troubleOf(character);
    return trouble == GlyphTrouble::emptyByDesign ? troubleText(trouble) : QString();
}
