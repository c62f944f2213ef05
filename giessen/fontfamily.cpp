// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/fontfamily.h"

#include "giessen/fontconfiguration.h"

#include <QRegularExpression>

#include <fontconfig/fcfreetype.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// Answers questions about fonts from two sources: the fontconfig configuration, asked by family
// name, and the bytes of a font file. A family name is first split into family and foundry; then
// bestMatch picks a single face, or FcFontList lists what is installed. Because a match may be a
// substitute, findFamily compares it with the request before handing it on. For a file,
// facesOfFile builds a set of patterns with FreeType, so the same helpers read styles and indices
// from either source. Patterns and sets are held by owning pointers that release them through
// fontconfig.
struct DestroyPattern
{
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, DestroyPattern>;

QString stringOf(FcPattern *pattern, const char *object, int n = 0)
{
    FcChar8 *value = nullptr;
    // The string belongs to the pattern, so it is copied into the QString. A missing value gives
    // an empty string, which the loops over n take as the end of the list.
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(value));
}

QStringList familiesOf(FcPattern *pattern)
{
    QStringList families;
    for (int n = 0;; ++n) {
        const QString family = stringOf(pattern, FC_FAMILY, n);
        if (family.isEmpty())
            return families;
        families += family;
    }
}

// "Nimbus Roman [urw]": the family and the foundry, as Qt names a family that several
// foundries have.
struct Request
{
    QString family;
    // Empty when the name has no bracketed part; the foundry then restricts nothing.
    QString foundry;
};

Request requestOf(const QString &name)
{
    // The first group is greedy and the last bracket may hold no brackets, so "A [b] [c]" splits
    // into "A [b]" and "c". "[urw]" alone does not match and stays a family name.
    static const QRegularExpression withFoundry(QStringLiteral(R"(^(.+) \[([^\[\]]+)\]$)"));
    const QRegularExpressionMatch match = withFoundry.match(name);
    if (match.hasMatch())
        return {match.captured(1), match.captured(2)};
    return {name, {}};
}

// The pointer lasts only as long as `text`. A temporary is enough for FcPatternAddString, which
// copies the string before the statement ends.
const FcChar8 *utf8(const QByteArray &text)
{
    return reinterpret_cast<const FcChar8 *>(text.constData());
}

struct DestroyFontSet
{
    void operator()(FcFontSet *set) const { FcFontSetDestroy(set); }
};
using FontSet = std::unique_ptr<FcFontSet, DestroyFontSet>;

// A face can carry several style names, and any of them counts. An empty `style` matches none,
// since the loop stops at the first empty name before comparing.
bool hasStyle(FcPattern *pattern, const QString &style)
{
    for (int n = 0;; ++n) {
        const QString name = stringOf(pattern, FC_STYLE, n);
        if (name.isEmpty())
            return false;
        if (name.compare(style, Qt::CaseInsensitive) == 0)
            return true;
    }
}

// A face's first style name, each once: upright before slanted, each by weight, and the
// normal width before the others.
QStringList sortedStyles(FcFontSet *faces)
{
    // The normal width first, then narrower and wider ones.
    std::vector<std::tuple<int, int, int, int, QString>> found;
    for (int i = 0; faces && i < faces->nfont; ++i) {
        FcPattern *face = faces->fonts[i];
        const QString style = stringOf(face, FC_STYLE);
        if (style.isEmpty())
            continue; // a variable font as a whole, beside its instances
        // A value the pattern lacks, or holds as a range, stays 0. A width of 0 then sorts as 100
        // away from normal.
        int weight = 0;
        int width = 0;
        int slant = 0;
        double number = 0;
        if (FcPatternGetDouble(face, FC_WEIGHT, 0, &number) == FcResultMatch)
            weight = int(number);
        else
            FcPatternGetInteger(face, FC_WEIGHT, 0, &weight);
        if (FcPatternGetDouble(face, FC_WIDTH, 0, &number) == FcResultMatch)
            width = int(number);
        else
            FcPatternGetInteger(face, FC_WIDTH, 0, &width);
        FcPatternGetInteger(face, FC_SLANT, 0, &slant);
        // Tuples compare from left to right, so this order is the sort order. Widths 75, 100 and
        // 125 lie 25, 0 and 25 from normal and come out as 100, 75, 125.
        found.emplace_back(std::abs(width - FC_WIDTH_NORMAL), width, slant, weight, style);
    }
    std::sort(found.begin(), found.end());
    QStringList styles;
    for (const auto &[widthApart, width, slant, weight, style] : found) {
        // Faces that differ only in the case of their style name give one entry, spelled as in the
        // face sorted first.
        if (!styles.contains(style, Qt::CaseInsensitive))
            styles += style;
    }
    return styles;
}

FamilyFace faceOf(FcPattern *pattern)
{
    int index = 0;
    FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
    FcChar8 *file = nullptr;
    FcPatternGetString(pattern, FC_FILE, 0, &file);
    // value(0) gives an empty string for a face without a family name, where plain indexing would
    // run past the list.
    return {file ? scannedFontPath(reinterpret_cast<const char *>(file)) : QString(), index,
            familiesOf(pattern).value(0), stringOf(pattern, FC_STYLE)};
}

// A variable font's named instance that is its default, which fontconfig lists once, as the
// face itself.
bool isDefaultInstance(FT_Library library, FT_Face face, FT_Long instance)
{
    FT_MM_Var *variation = nullptr;
    if (FT_Get_MM_Var(face, &variation) != 0)
        return false;
    // Instances count from 1 but the array from 0: instance 1 is namedstyle[0]. An `instance` of 0
    // must not be passed.
    const FT_Fixed *coordinates = variation->namedstyle[instance - 1].coords;
    bool atDefault = true;
    for (FT_UInt axis = 0; axis < variation->num_axis; ++axis)
        atDefault = atDefault && coordinates[axis] == variation->axis[axis].def;
    // `coordinates` points into this allocation, so it is released only after the comparison.
    FT_Done_MM_Var(library, variation);
    return atDefault;
}

// Every face of the file and every named instance of each, as fontconfig lists a file,
// queried from the bytes read: on Windows fontconfig and FreeType would open the path in
// the ANSI code page, which cannot name every file. `file` only names the faces.
FontSet facesOfFile(const QString &file, const QByteArray &bytes)
{
    FontSet faces(FcFontSetCreate());
    FT_Library library = nullptr;
    if (!faces || FT_Init_FreeType(&library) != 0)
        return faces;
    const std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> ownLibrary(
        library, &FT_Done_FreeType);
    const QByteArray name = file.toUtf8();
    // One face is assumed until the first is open and tells the real number: for a collection of
    // three, the loop then goes on to indices 1 and 2.
    FT_Long count = 1;
    for (FT_Long index = 0; index < count; ++index) {
        FT_Face face = nullptr;
        // FreeType reads from `bytes` without copying, so they must outlive the face. A face that
        // does not open ends the loop, and those gathered so far are kept.
        if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte *>(bytes.constData()),
                               FT_Long(bytes.size()), index, &face) != 0)
            break;
        const std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> ownFace(face, &FT_Done_Face);
        count = face->num_faces;
        // FreeType keeps the number of named instances in the upper 16 bits of the style flags; it
        // is 0 for a static font, which leaves just the pass for instance 0.
        const FT_Long instances = face->style_flags >> 16;
        for (FT_Long instance = 0; instance <= instances; ++instance) {
            // Instance 0 is the face as opened. An instance that cannot be set is skipped, or the
            // design set before it would be listed under its number.
            if (instance > 0 && (isDefaultInstance(library, face, instance) ||
                                 FT_Set_Named_Instance(face, FT_UInt(instance)) != 0))
                continue;
            // Face 1 with instance 3 becomes 0x30001. Readers mask with 0xffff to get the face
            // back.
            const unsigned id = unsigned(instance) << 16 | unsigned(index);
            FcPattern *pattern = FcFreeTypeQueryFace(
                face, reinterpret_cast<const FcChar8 *>(name.constData()), id, nullptr);
            // The set takes over the pattern only when adding succeeds; otherwise it is still ours
            // to destroy.
            if (pattern && !FcFontSetAdd(faces.get(), pattern))
                FcPatternDestroy(pattern);
        }
    }
    return faces;
}

// Gives the nearest font, not necessarily the one asked for, so a caller that needs this very
// family must check the result.
Pattern bestMatch(const Request &request, const QString &style = {})
{
    const Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8 *>(request.family.toUtf8().constData()));
    if (!style.isEmpty())
        FcPatternAddString(pattern.get(), FC_STYLE, utf8(style.toUtf8()));
    if (!request.foundry.isEmpty()) {
        FcPatternAddString(pattern.get(), FC_FOUNDRY,
                           reinterpret_cast<const FcChar8 *>(request.foundry.toUtf8().constData()));
    }
    // Both substitutions have to come before FcFontMatch: the configuration's rules first, then
    // defaults for what is still unset.
    FcConfigSubstitute(fontConfiguration(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    return Pattern(FcFontMatch(fontConfiguration(), pattern.get(), &result));
}

} // namespace

std::optional<FamilyFace> findFamily(const QString &family, const QString &style)
{
    const Request request = requestOf(family);
    const Pattern match = bestMatch(request, style);
    if (!match)
        return std::nullopt;
    // Compared with every family name of the face, while faceOf returns its first, so the result's
    // family can differ from the name asked for.
    const bool named = familiesOf(match.get()).contains(request.family, Qt::CaseInsensitive);
    // Case and outer blanks do not count: "URW " fits "urw".
    const bool fromFoundry = request.foundry.isEmpty() ||
                             stringOf(match.get(), FC_FOUNDRY)
                                     .trimmed()
                                     .compare(request.foundry.trimmed(), Qt::CaseInsensitive) == 0;
    // Without the style, fontconfig gives the nearest it has.
    const bool styled = style.isEmpty() || hasStyle(match.get(), style);
    const FamilyFace face = faceOf(match.get());
    if (!named || !fromFoundry || !styled || face.file.isEmpty())
        return std::nullopt;
    return face;
}

QStringList stylesOf(const QString &family)
{
    const Request request = requestOf(family);
    const Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, utf8(request.family.toUtf8()));
    if (!request.foundry.isEmpty())
        FcPatternAddString(pattern.get(), FC_FOUNDRY, utf8(request.foundry.toUtf8()));
    // Listed patterns hold just these properties, the four that sortedStyles reads. One left out
    // would count as 0, or for the style drop every face.
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_STYLE, FC_WEIGHT, FC_WIDTH, FC_SLANT, nullptr), &FcObjectSetDestroy);
    const FontSet faces(FcFontList(fontConfiguration(), pattern.get(), objects.get()));
    return sortedStyles(faces.get());
}

std::optional<FamilyFace> findStyleOfFile(const QString &file, const QByteArray &bytes,
                                          const QString &style)
{
    const FontSet faces = facesOfFile(file, bytes);
    for (int i = 0; faces && i < faces->nfont; ++i) {
        FamilyFace face = faceOf(faces->fonts[i]);
        // The file's first face, as a file without a style gives it.
        if ((face.index & 0xffff) == 0 && hasStyle(faces->fonts[i], style)) {
            // faceOf has passed the name through scannedFontPath; the caller gets back the path it
            // gave.
            face.file = file;
            return face;
        }
    }
    return std::nullopt;
}

QStringList stylesOfFile(const QString &file, const QByteArray &bytes)
{
    const FontSet faces = facesOfFile(file, bytes);
    FontSet first(FcFontSetCreate());
    for (int i = 0; faces && i < faces->nfont; ++i) {
        int index = 0;
        FcPatternGetInteger(faces->fonts[i], FC_INDEX, 0, &index);
        if ((index & 0xffff) == 0) {
            // Both sets drop a reference to each of their patterns when destroyed, so the second
            // set needs its own; without it the pattern would be released twice.
            FcPatternReference(faces->fonts[i]);
            FcFontSetAdd(first.get(), faces->fonts[i]);
        }
    }
    return sortedStyles(first.get());
}

QString familyBeginning(const QString &name)
{
    QString longest;
    // The first word narrows the search, and -1 lifts the limit. For "Noto Sans Bold", both "Noto"
    // and "Noto Sans" fit and the longer wins.
    for (const QString &family : familiesLike(name.section(u' ', 0, 0), -1)) {
        if (name.startsWith(family + u' ', Qt::CaseInsensitive) && family.size() > longest.size())
            longest = family;
    }
    return longest;
}

QString standIn(const QString &family)
{
    const Pattern match = bestMatch(requestOf(family));
    return match ? stringOf(match.get(), FC_FAMILY) : QString();
}

QStringList familiesLike(const QString &part, qsizetype most)
{
    // A pattern without properties matches every font.
    const Pattern all(FcPatternCreate());
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, nullptr), &FcObjectSetDestroy);
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontList(fontConfiguration(), all.get(), objects.get()), &FcFontSetDestroy);
    QStringList like;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        for (const QString &family : familiesOf(fonts->fonts[i])) {
            // An empty `part` is contained in every name. Duplicates are compared with case, so
            // two spellings both stay.
            if (family.contains(part, Qt::CaseInsensitive) && !like.contains(family))
                like += family;
        }
    }
    like.sort(Qt::CaseInsensitive);
    // Cut after sorting, so the first names in order remain; a negative `most` keeps them all.
    return like.mid(0, most);
}
