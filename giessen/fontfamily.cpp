// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/fontfamily.h"

#include <QRegularExpression>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

// Asks fontconfig for the font nearest to a family name and judges whether the answer really bears
// that name. requestOf splits the name into family and foundry, bestMatch turns the two into a
// query, and findFamily checks the answer before it takes file, index and style from it, while
// standIn passes the answer's family on unchecked. familiesLike goes another way and filters the
// list of installed families.
struct DestroyPattern
{
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, DestroyPattern>;

QString stringOf(FcPattern *pattern, const char *object, int n = 0)
{
    FcChar8 *value = nullptr;
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch)
        return {};
    // The bytes belong to the pattern; fromUtf8 copies them, so the result may outlive it.
    return QString::fromUtf8(reinterpret_cast<const char *>(value));
}

QStringList familiesOf(FcPattern *pattern)
{
    QStringList families;
    // A pattern can hold several names for one family; the first missing or empty one ends the
    // list.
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
    QString foundry;
};

Request requestOf(const QString &name)
{
    // The greedy first group leaves only the last bracket to the foundry: "A [b] [c]" gives "A
    // [b]" and "c". "A[b]", without the space, stays whole as a family.
    static const QRegularExpression withFoundry(QStringLiteral(R"(^(.+) \[([^\[\]]+)\]$)"));
    const QRegularExpressionMatch match = withFoundry.match(name);
    if (match.hasMatch())
        return {match.captured(1), match.captured(2)};
    return {name, {}};
}

Pattern bestMatch(const Request &request)
{
    const Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8 *>(request.family.toUtf8().constData()));
    if (!request.foundry.isEmpty()) {
        FcPatternAddString(pattern.get(), FC_FOUNDRY,
                           reinterpret_cast<const FcChar8 *>(request.foundry.toUtf8().constData()));
    }
    // FcFontMatch expects both substitutions to have been made, the configuration's first and then
    // the defaults.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // This is the nearest font, not necessarily one of the requested family, so a caller that
    // needs the family itself must check the names.
    return Pattern(FcFontMatch(nullptr, pattern.get(), &result));
}

} // namespace

std::optional<FamilyFace> findFamily(const QString &family)
{
    const Request request = requestOf(family);
    const Pattern match = bestMatch(request);
    if (!match)
        return std::nullopt;
    const bool named = familiesOf(match.get()).contains(request.family, Qt::CaseInsensitive);
    const bool fromFoundry = request.foundry.isEmpty() ||
                             stringOf(match.get(), FC_FOUNDRY)
                                     .trimmed()
                                     .compare(request.foundry.trimmed(), Qt::CaseInsensitive) == 0;
    // Stays 0 when the pattern has no index. Below, 0x20001 is cut to face 1.
    int index = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    const QString file = stringOf(match.get(), FC_FILE);
    if (!named || !fromFoundry || file.isEmpty())
        return std::nullopt;
    // The upper bits name an instance of a variable font; its file holds the default one.
    return FamilyFace{file, index & 0xffff, familiesOf(match.get()).value(0),
                      stringOf(match.get(), FC_STYLE)};
}

QString standIn(const QString &family)
{
    const Pattern match = bestMatch(requestOf(family));
    return match ? stringOf(match.get(), FC_FAMILY) : QString();
}

QStringList familiesLike(const QString &part, qsizetype most)
{
    const Pattern all(FcPatternCreate());
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, nullptr), &FcObjectSetDestroy);
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontList(nullptr, all.get(), objects.get()), &FcFontSetDestroy);
    QStringList like;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        for (const QString &family : familiesOf(fonts->fonts[i])) {
            // Only exact repeats are dropped; spellings that differ in case both stay.
            if (family.contains(part, Qt::CaseInsensitive) && !like.contains(family))
                like += family;
        }
    }
    // Sorted before the cut, so that the first names in the alphabet are the ones kept.
    like.sort(Qt::CaseInsensitive);
    return like.mid(0, most);
}
