// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/typeface.h"

#include "clibase/failure.h"
#include "giessen/fontconfiguration.h"
#include "giessen/fontfamily.h"
#include "giessen/fontfile.h"
#include "giessen/programname.h"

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

// Goes by the spelling alone, so a missing "Foo.ttf" is reported as a missing file and not as an
// unknown family.
bool looksLikeFile(const QString &schrift)
{
    static const QStringList fontSuffixes = {
        QStringLiteral("ttf"), QStringLiteral("otf"), QStringLiteral("ttc"),
        QStringLiteral("otc"), QStringLiteral("otb"), QStringLiteral("pfb"),
        QStringLiteral("pfa"), QStringLiteral("t1"),  QStringLiteral("pcf")};
    return schrift.contains(u'/') ||
           fontSuffixes.contains(QFileInfo(schrift).suffix(), Qt::CaseInsensitive);
}

// Qt reads a font file whole; the largest fonts in use (collections of CJK faces) are a
// tenth of this.
constexpr qint64 largestFontFile = qint64(256) << 20;

void checkFile(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        throw noFont(QStringLiteral("Die Schriftdatei „%1“ gibt es nicht.").arg(path));
    if (!file.isFile() || !file.isReadable())
        throw noFont(QStringLiteral("Die Schriftdatei „%1“ lässt sich nicht lesen.").arg(path));
    if (file.size() > largestFontFile) {
        throw noFont(QStringLiteral("Die Schriftdatei „%1“ ist größer als %2 MiB; so groß ist "
                                    "keine Schrift.")
                         .arg(path)
                         .arg(largestFontFile >> 20));
    }
}

// Names a font gives, with any control character shown by its number, so that none acts
// on the terminal.
QString visible(const QString &name)
{
    QString shown;
    for (const QChar character : name) {
        if (character.category() == QChar::Other_Control ||
            character.category() == QChar::Other_Format)
            shown += QStringLiteral("U+%1").arg(character.unicode(), 4, 16, QChar(u'0')).toUpper();
        else
            shown += character;
    }
    return shown;
}

QString quotedList(const QStringList &names)
{
    QStringList shown;
    for (const QString &name : names)
        shown += QStringLiteral("„%1“").arg(visible(name));
    return shown.join(QStringLiteral(", "));
}

Failure noFamily(const QString &family)
{
    QString problem =
        QStringLiteral("Die Schrift „%1“ gibt es auf diesem Rechner nicht").arg(family);
    const QString found = standIn(family);
    if (!found.isEmpty())
        problem += QStringLiteral(" (fontconfig nähme stattdessen „%1“)").arg(visible(found));
    const QStringList like = familiesLike(family, choicesNamed);
    if (!like.isEmpty())
        problem += QStringLiteral("; ähnlich heißen %1").arg(quotedList(like));
    // "Inter Bold": a family and one of its styles, as a browser's menu names a face.
    const QString beginning = familyBeginning(family);
    if (!beginning.isEmpty()) {
        const QStringList styles = stylesOf(beginning);
        const QString rest = family.mid(beginning.size() + 1);
        QString meant = styles.value(0);
        for (const QString &style : styles) {
            if (style.compare(rest, Qt::CaseInsensitive) == 0)
                meant = style;
        }
        problem += QStringLiteral("; es gibt die Familie „%1“ mit den Stilen %2, etwa "
                                  "--schrift \"%1\" --stil \"%3\"")
                       .arg(visible(beginning), quotedList(styles), visible(meant));
    }
    return noFont(problem + QStringLiteral(". ") + QString::fromUtf8(whereFamiliesAreListed()) +
                  QStringLiteral(" Eine Schriftdatei lässt sich auch mit ihrem Pfad angeben."));
}

Failure noStyle(const QString &schrift, const QString &stil, const QStringList &styles, bool file)
{
    return noFont(
        QStringLiteral("%1 „%2“ hat keinen Stil „%3“; ihre Stile sind %4 (--stil).")
            .arg(file ? QStringLiteral("Die Schriftdatei") : QStringLiteral("Die Schrift"), schrift,
                 stil, quotedList(styles)));
}

QRawFont fromFace(const FamilyFace &face, int pixelSize)
{
    if ((face.index & 0xffff) == 0)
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

Typeface::Typeface(const QString &schrift, const QString &stil, int pixelSize)
{
    std::optional<FamilyFace> face;
    const bool file = QFileInfo(schrift).isFile() || looksLikeFile(schrift);
    if (file) {
        checkFile(schrift);
        // Refused for what it is before its styles are looked for.
        const FontFile first(schrift, 0);
        face = stil.isEmpty() ? FamilyFace{schrift, 0, {}, {}}
                              : findStyleOfFile(schrift, first.bytes(), stil);
        if (!face) {
            // A file fontconfig cannot read either is refused as no font below.
            const QStringList styles = stylesOfFile(schrift, first.bytes());
            if (!styles.isEmpty())
                throw noStyle(schrift, stil, styles, true);
            face = FamilyFace{schrift, 0, {}, {}};
        }
    } else {
        face = findFamily(schrift, stil);
        if (!face) {
            const QStringList styles = stil.isEmpty() ? QStringList() : stylesOf(schrift);
            if (!styles.isEmpty())
                throw noStyle(schrift, stil, styles, false);
            throw noFamily(schrift);
        }
    }
    m_path = face->file;
    m_faceIndex = face->index;
    m_instance = face->index >> 16;
    try {
        m_file = std::make_shared<const FontFile>(face->file, face->index);
    } catch (Failure &failure) {
        // The family's name says more than the path fontconfig has it under.
        if (!file) {
            failure.message.replace(
                QStringLiteral("„%1“").arg(face->file),
                QStringLiteral("Die Schrift „%1“ (%2)").arg(schrift, face->file));
        }
        throw;
    }
    // Qt opens a file's default instance, which maps the characters as every instance does.
    m_font = file ? QRawFont(schrift, pixelSize, hinting) : fromFace(*face, pixelSize);
    if (!m_font.isValid()) {
        if (file) {
            throw noFont(
                QStringLiteral("„%1“ ist keine TrueType- oder OpenType-Schrift.").arg(schrift));
        }
        throw noFamily(schrift);
    }
}

Typeface::~Typeface() = default;

const Glyph &Typeface::glyphOf(QChar character) const
{
    if (const auto kept = m_glyphs.find(character.unicode()); kept != m_glyphs.end())
        return kept->second;
    Glyph glyph;
    const QList<quint32> indexes = m_font.glyphIndexesForString(QString(character));
    if (m_font.supportsCharacter(character) && indexes.size() == 1)
        glyph.index = indexes.first();
    if (m_instance > 0) {
        // A named instance, which Qt cannot open: its own outlines, from FreeType.
        FontFile::Outline drawn = m_file->outlineOf(glyph.index, int(m_font.pixelSize()));
        glyph.outline = std::move(drawn.path);
        glyph.advance = drawn.advance;
    } else {
        glyph.outline = m_font.pathForGlyph(glyph.index);
        // TrueType, CFF and Type 1 outlines are all filled by the non-zero winding rule, so
        // that where two contours of a glyph overlap, the overlap is ink; a path is filled
        // odd-even unless told otherwise.
        glyph.outline.setFillRule(Qt::WindingFill);
        glyph.advance = m_font.advancesForGlyphIndexes(QList<quint32>{glyph.index}).value(0).x();
    }
    return m_glyphs.emplace(character.unicode(), std::move(glyph)).first->second;
}

GlyphTrouble Typeface::troubleOf(QChar character) const
{
    if (const auto kept = m_troubles.find(character.unicode()); kept != m_troubles.end())
        return kept->second;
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
    m_troubles.emplace(character.unicode(), trouble);
    return trouble;
}

QString Typeface::whyLeftOut(QChar character) const
{
    const GlyphTrouble trouble = troubleOf(character);
    if (trouble == GlyphTrouble::none || trouble == GlyphTrouble::emptyByDesign)
        return {};
    if (trouble == GlyphTrouble::notInFont)
        return QStringLiteral("die Schrift „%1“ hat keine Glyphe dafür").arg(m_font.familyName());
    return troubleText(trouble);
}

QString Typeface::whyBlank(QChar character) const
{
    const GlyphTrouble trouble = troubleOf(character);
    return trouble == GlyphTrouble::emptyByDesign ? troubleText(trouble) : QString();
}
