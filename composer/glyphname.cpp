// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "composer/glyphname.h"

namespace {

constexpr std::string_view separator = "/";
constexpr std::string_view grossSuffix = "cap";

// Stage 2 of the glyph-name rule: characters that cannot stand in a file name on
// every server, or that a picture font names by their sound.
struct NamedCharacter
{
    char character;
    std::string_view name;
};

constexpr NamedCharacter namedCharacters[] = {
    {'\xE4', "auml"}, {'\xC4', "aumlcap"}, {'\xF6', "ouml"}, {'\xD6', "oumlcap"},
    {'\xFC', "uuml"}, {'\xDC', "uumlcap"}, {'!', "exclam"},  {'?', "quest"},
    {' ', "space"},   {'.', "point"},      {'"', "quote"},   {'|', "smid"},
    {',', "komma"},
};

// The rule itself, in its two stages; the table below caches it for all 256 bytes.
std::string ruleGlyphName(char character)
{
    // Stage 1: only the ASCII capitals get the "cap" suffix.
    std::string name(1, character);
    if (character >= 'A' && character <= 'Z')
        name = std::string(1, char(character - 'A' + 'a')) + std::string(grossSuffix);

    // Stage 2 compares the result of stage 1 as a whole, so capitals never match here.
    for (const NamedCharacter &named : namedCharacters) {
        if (name == std::string_view(&named.character, 1))
            return std::string(named.name);
    }
    return name;
}

struct GlyphNameTable
{
    std::array<std::string, 256> names;

    GlyphNameTable()
    {
        for (int byte = 0; byte < 256; ++byte)
            names[byte] = ruleGlyphName(char(byte));
    }
};

const GlyphNameTable &glyphNameTable()
{
    static const GlyphNameTable table;
    return table;
}

} // namespace

std::string_view glyphName(char character)
{
    return glyphNameTable().names[static_cast<unsigned char>(character)];
}

const std::array<std::string, 256> &glyphNames()
{
    return glyphNameTable().names;
}

std::string pictureFileName(char character)
{
    std::string name(glyphName(character));
    name += pictureEnding;
    return name;
}

std::string pictureFileName(char character, PictureFormat format)
{
    return inFormat(pictureFileName(character), format);
}

std::string inFormat(std::string path, PictureFormat format)
{
    constexpr std::string_view pngEnding = ".png";
    static_assert(pngEnding.size() == pictureEnding.size());
    if (format == PictureFormat::png && path.ends_with(pictureEnding))
        path.replace(path.size() - pictureEnding.size(), pictureEnding.size(), pngEnding);
    return path;
}

std::string_view separatorAfter(std::string_view folder)
{
    return folder.empty() ? std::string_view() : separator;
}

std::string picturePath(std::string_view folder, char character)
{
    std::string path(folder);
    path += separatorAfter(folder);
    path += pictureFileName(character);
    return path;
}
