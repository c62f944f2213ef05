// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/fontfile.h"

#include "clibase/failure.h"
#include "giessen/programname.h"

#include <QFile>
#include <QStringList>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace {

// Opens one face of a font file with FreeType and refuses, with a Failure that carries a German
// message, whatever cannot be cast from outlines. The constructor looks at the first bytes, then
// lets FreeType open the face, then turns away colour and bitmap fonts, so the other methods can
// count on a scalable face. troubleOf loads single glyphs in font units and measures them against
// the same reach that callers get in pixels.
Failure refused(const QString &problem)
{
    return {exitBadCall, QStringLiteral("%1: %2\n").arg(QString::fromLatin1(programName), problem)};
}

Failure noFontFile(const QString &path)
{
    return refused(QStringLiteral("„%1“ ist keine TrueType- oder OpenType-Schrift.").arg(path));
}

// The signatures FreeType's font formats begin with; any other file is refused before
// anything more of it is read, however large it is.
bool startsLikeAFont(const QByteArray &head)
{
    using namespace std::string_view_literals;
    // The sv suffix keeps the zero bytes: the first signature is four bytes long. As a plain C
    // string it would end at once, and an empty prefix matches every file.
    static constexpr std::array signatures = {
        "\x00\x01\x00\x00"sv, // TrueType; OpenType bitmaps too
        "OTTO"sv,             // OpenType with CFF outlines
        "true"sv,             // Apple's TrueType
        "typ1"sv,             // Type 1 in an sfnt
        "ttcf"sv,             // collections
        "wOFF"sv,             // WOFF
        "wOF2"sv,             // WOFF 2
        "\x80\x01"sv,         // Type 1, binary
        "%!PS-AdobeFont"sv,   // Type 1, text
        "%!FontType1"sv,      // Type 1, text
        "\x01\x66\x63\x70"sv, // PCF: 1, "fcp"
        "STARTFONT"sv,        // BDF
        "\x1f\x8b"sv,         // gzip, as X11's bitmap fonts come
    };
    return std::any_of(signatures.begin(), signatures.end(), [&head](std::string_view signature) {
        return head.startsWith(QByteArrayView(signature.data(), qsizetype(signature.size())));
    });
}

QByteArray firstBytes(const QString &path)
{
    QFile file(path);
    // An unreadable file gives no bytes, which match no signature, so it is refused with the same
    // message as a file that is no font.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Enough for the longest signature, which has 14 bytes.
    return file.read(16);
}

// Larger than the largest fonts made, collections of every script included.
constexpr qint64 fontFileLimit = qint64(256) << 20;

FT_Library freeType()
{
    // Made on the first call and shared by all faces. If the initialisation throws, the variable
    // stays unset and the next call tries again.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0)
            throw std::bad_alloc();
        return made;
    }();
    return library;
}

QString strikeSizes(FT_Face face)
{
    QStringList sizes;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        // y_ppem is in 64ths of a pixel; adding 32 rounds to the nearest: 800, or 12.5 pixels,
        // becomes 832 >> 6 = 13.
        const QString size = QString::number((face->available_sizes[i].y_ppem + 32) >> 6);
        if (!sizes.contains(size))
            sizes += size;
    }
    return sizes.join(QStringLiteral(", "));
}

// Whether a TrueType glyph's stored data says it has ink: a glyph the font draws blank
// takes no room in the glyph table, or stores a header of no contours and an empty box.
// A header whose box holds ink, with no outline to fill it, is damaged data. Other
// outline formats tell damage as a failure to load; for them an empty glyph is meant.
bool storesInk(FT_Face face, unsigned glyphIndex)
{
    FT_ULong glyphTable = 0;
    if (!FT_IS_SFNT(face) || FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &glyphTable) != 0)
        return false;
    const auto *head = static_cast<const TT_Header *>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    if (head == nullptr)
        return false;
    const bool longOffsets = head->Index_To_Loc_Format != 0;
    const int entry = longOffsets ? 4 : 2;
    std::array<FT_Byte, 8> bounds{};
    FT_ULong length = FT_ULong(2 * entry);
    if (FT_Load_Sfnt_Table(face, TTAG_loca, FT_Long(glyphIndex) * entry, bounds.data(), &length) !=
        0)
        return false;
    const auto offsetAt = [&](int at) {
        FT_ULong value = 0;
        for (int i = 0; i < entry; ++i)
            value = value << 8 | bounds[std::size_t(at * entry + i)];
        return longOffsets ? value : 2 * value;
    };
    const FT_ULong start = offsetAt(0);
    if (offsetAt(1) <= start)
        return false;
    // numberOfContours, xMin, yMin, xMax, yMax: big-endian 16-bit numbers.
    std::array<FT_Byte, 10> header{};
    length = header.size();
    if (FT_Load_Sfnt_Table(face, TTAG_glyf, FT_Long(start), header.data(), &length) != 0)
        return true; // data that cannot even be read
    const auto number = [&](int at) {
        return std::int16_t(header[std::size_t(2 * at)] << 8 | header[std::size_t(2 * at + 1)]);
    };
    return number(1) < number(3) || number(2) < number(4);
}

// A point of an outline FreeType drew: 26.6 pixels, y upwards.
QPointF pointOf(const FT_Vector *at)
{
    return {qreal(at->x) / 64, -qreal(at->y) / 64};
}

QPainterPath &pathOf(void *path)
{
    return *static_cast<QPainterPath *>(path);
}

} // namespace

QByteArray fontFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > fontFileLimit)
        return {};
    // One byte past the limit, for a file that grows meanwhile.
    QByteArray bytes = file.read(fontFileLimit + 1);
    return bytes.size() > fontFileLimit ? QByteArray() : bytes;
}

struct FontFile::Face
{
    QByteArray bytes; // which FreeType reads the face from while it lives
    FT_Face face = nullptr;
    ~Face() { FT_Done_Face(face); }
};

FontFile::FontFile(const QString &path, int faceIndex) : m_face(std::make_unique<Face>())
{
    if (!startsLikeAFont(firstBytes(path)))
        throw noFontFile(path);
    m_face->bytes = fontFileBytes(path);
    if (m_face->bytes.isEmpty() ||
        FT_New_Memory_Face(freeType(), reinterpret_cast<const FT_Byte *>(m_face->bytes.constData()),
                           FT_Long(m_face->bytes.size()), faceIndex, &m_face->face) != 0)
        throw noFontFile(path);
    const FT_Face face = m_face->face;
    if (FT_HAS_COLOR(face)) {
        throw refused(QStringLiteral("„%1“ ist eine Farbschrift: ihre Zeichen sind farbige Bilder, "
                                     "aus denen ruvo-giessen nicht gießt. Es gießt aus Umrissen "
                                     "(TrueType, OpenType, Type 1).")
                          .arg(path));
    }
    if (!FT_IS_SCALABLE(face)) {
        throw refused(QStringLiteral("„%1“ ist eine Bitmap-Schrift, nur in %2 Pixeln Höhe, ohne "
                                     "Umrisse, aus denen ruvo-giessen gießt (TrueType, OpenType, "
                                     "Type 1).")
                          .arg(path, strikeSizes(face)));
    }
}

// Defined here because unique_ptr needs the complete Face to delete it, and the header only
// declares it.
FontFile::~FontFile() = default;

const QByteArray &FontFile::bytes() const
{
    return m_face->bytes;
}

FontFile::Outline FontFile::outlineOf(unsigned glyphIndex, int pixelSize) const
{
    const FT_Face face = m_face->face;
    Outline drawn;
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0 ||
        FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return drawn;
    // 16.16 pixels, as the font's design has it, unrounded.
    drawn.advance = qreal(face->glyph->linearHoriAdvance) / 65536;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return drawn;
    static const FT_Outline_Funcs steps = {
        [](const FT_Vector *to, void *path) {
            pathOf(path).closeSubpath();
            pathOf(path).moveTo(pointOf(to));
            return 0;
        },
        [](const FT_Vector *to, void *path) {
            pathOf(path).lineTo(pointOf(to));
            return 0;
        },
        [](const FT_Vector *control, const FT_Vector *to, void *path) {
            pathOf(path).quadTo(pointOf(control), pointOf(to));
            return 0;
        },
        [](const FT_Vector *first, const FT_Vector *second, const FT_Vector *to, void *path) {
            pathOf(path).cubicTo(pointOf(first), pointOf(second), pointOf(to));
            return 0;
        },
        0, // no shift
        0, // no delta
    };
    FT_Outline_Decompose(&face->glyph->outline, &steps, &drawn.path);
    drawn.path.closeSubpath();
    // The outline formats FreeType reads fill by the non-zero winding rule, unless the
    // outline says otherwise.
    drawn.path.setFillRule((face->glyph->outline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0
                               ? Qt::OddEvenFill
                               : Qt::WindingFill);
    return drawn;
}

std::optional<unsigned> FontFile::glyphIndexOf(char32_t character) const
{
    const FT_Face face = m_face->face;
    if (face->charmap == nullptr || face->charmap->encoding != FT_ENCODING_UNICODE)
        return std::nullopt;
    return unsigned(FT_Get_Char_Index(face, character));
}

GlyphTrouble FontFile::troubleOf(unsigned glyphIndex, bool inkExpected) const
{
    const FT_Face face = m_face->face;
    constexpr FT_Int32 asDrawn = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(face, glyphIndex, asDrawn) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return GlyphTrouble::cannotLoad;
    const FT_Outline &outline = face->glyph->outline;
    if (outline.n_points == 0) {
        if (!inkExpected)
            return GlyphTrouble::none;
        return storesInk(face, glyphIndex) ? GlyphTrouble::noOutline : GlyphTrouble::emptyByDesign;
    }
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    const QRectF reachInUnits = reach(face->units_per_EM);
    if (!reachInUnits.contains(QRectF(QPointF(box.xMin, -box.yMax), QPointF(box.xMax, -box.yMin))))
        return GlyphTrouble::outOfBounds;
    return GlyphTrouble::none;
}

QRectF FontFile::reach(qreal pixelSize) const
{
    // The font's box holds all of its glyphs, give or take the rounding of the tools that
    // made it and of hinting; beyond that is garbage, which would make every picture of the
    // folder as high.
    const FT_Face face = m_face->face;
    const qreal scale = pixelSize / face->units_per_EM;
    // Grows with the size but never falls below one pixel: 3 pixels at size 32.
    const qreal slack = pixelSize / 16 + 1;
    return QRectF(QPointF(face->bbox.xMin * scale, -face->bbox.yMax * scale),
                  QPointF(face->bbox.xMax * scale, -face->bbox.yMin * scale))
        .adjusted(-slack, -slack, slack, slack);
}

QString troubleText(GlyphTrouble trouble)
{
    switch (trouble) {
    case GlyphTrouble::none:
    case GlyphTrouble::notInFont: // named with the font's family
        break;
    case GlyphTrouble::emptyByDesign:
        return QStringLiteral("die Schrift hat dafür eine leere Glyphe, das Bild bleibt leer");
    case GlyphTrouble::cannotLoad:
        return QStringLiteral(
            "seine Glyphe lässt sich nicht laden, die Schriftdatei ist beschädigt");
    case GlyphTrouble::noOutline:
        return QStringLiteral("seine Glyphe ist leer, die Schriftdatei ist beschädigt");
    case GlyphTrouble::outOfBounds:
        return QStringLiteral("seine Glyphe reicht weit über die Schrift hinaus, die Schriftdatei "
                              "ist beschädigt");
    }
    return {};
}
