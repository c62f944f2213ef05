// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "typemetrics/foldernames.h"

#include "codepage/codepage.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace {

// The small letter of a capital that code page 1252 holds; others stay.
char32_t smallOf(char32_t letter)
{
    // In both ranges the small letter lies 0x20 above its capital. The multiplication sign U+00D7
    // sits among the capitals and is excluded, or it would fold to the division sign U+00F7.
    if ((letter >= U'A' && letter <= U'Z') ||
        (letter >= U'\u00C0' && letter <= U'\u00DE' && letter != U'\u00D7'))
        return letter + 0x20;
    switch (letter) {
    // For these three Unicode puts the small letter directly after the capital.
    case U'\u0160': // Š
    case U'\u0152': // Œ
    case U'\u017D': // Ž
        return letter + 1;
    // The small form lies back in the Latin-1 block, so no fixed distance leads to it.
    case U'\u0178': // Ÿ
        return U'\u00FF';
    default:
        return letter;
    }
}

// Writes at most three bytes, enough for points up to U+FFFF; caseFolded decodes nothing longer.
// U+00E0 becomes C3 A0.
void appendUtf8(std::string &to, char32_t point)
{
    if (point < 0x80) {
        to += char(point);
    } else if (point < 0x800) {
        to += char(0xC0 | (point >> 6));
        to += char(0x80 | (point & 0x3F));
    } else {
        to += char(0xE0 | (point >> 12));
        to += char(0x80 | ((point >> 6) & 0x3F));
        to += char(0x80 | (point & 0x3F));
    }
}

std::string utf8FileName(char character, PictureFormat format)
{
    std::string name;
    for (const char byte : pictureFileName(character, format))
        name += codepage::utf8Forms()[static_cast<unsigned char>(byte)];
    return name;
}

// Changes only a to z. The bytes of longer UTF-8 forms are all 0x80 or above and pass unchanged,
// whatever the locale.
std::string upperAscii(std::string_view text)
{
    std::string upper(text);
    for (char &byte : upper) {
        if (byte >= 'a' && byte <= 'z')
            byte = char(byte - 'a' + 'A');
    }
    return upper;
}

bool isDeviceName(std::string_view name)
{
    // The stem before the first dot, without the blanks Windows drops at its end.
    std::string_view stem = name.substr(0, name.find('.'));
    // "CON .gif" has the stem "CON " and still names the device.
    while (stem.ends_with(' '))
        stem.remove_suffix(1);
    const std::string upper = upperAscii(stem);
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL" || upper == "CONIN$" ||
        upper == "CONOUT$")
        return true;
    // The length is tested first, so that at least one byte follows the three letters. "COM1.gif"
    // is a device by its "1", while "COM10" has two digits and is not.
    if (upper.size() < 4 || (!upper.starts_with("COM") && !upper.starts_with("LPT")))
        return false;
    // COM0 to COM9, and COM¹, COM², COM³ (in UTF-8), which Windows counts as well.
    const std::string_view number = std::string_view(upper).substr(3);
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\u00B9" ||
           number == "\u00B2" || number == "\u00B3";
}

} // namespace

bool forbiddenOnWindows(std::string_view name)
{
    if (name.empty() || name.ends_with('.') || name.ends_with(' '))
        return true;
    constexpr std::string_view refused = "<>:\"/\\|?*";
    for (const char byte : name) {
        // The cast matters where char is signed: the bytes of "à" would be negative there and
        // count as control characters.
        if (static_cast<unsigned char>(byte) < 0x20 || refused.find(byte) != std::string_view::npos)
            return true;
    }
    return isDeviceName(name);
}

std::string caseFolded(std::string_view name)
{
    std::string folded;
    folded.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        // A stray continuation byte (0x80 to 0xBF) also comes out as length 2 here; the test below
        // sorts it out.
        const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        if (byte < 0x80) {
            folded += char(smallOf(byte));
            ++at;
            continue;
        }
        // Of the longer forms only those of two and three bytes hold a letter to fold.
        if (length > 3 || at + length > name.size() || (byte & 0xC0) == 0x80) {
            // Bytes that cannot be folded are copied singly, so a malformed name keeps its bytes
            // and the loop still moves on. A four-byte form passes through this way too, lead byte
            // first.
            folded += name[at++];
            continue;
        }
        // The lead byte gives its low bits and each further byte six more: C3 80 gives 3, then 3 *
        // 64 + 0 = U+00C0, which folds to U+00E0 and is written as C3 A0.
        char32_t point = length == 2 ? byte & 0x1F : byte & 0x0F;
        bool wellFormed = true;
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(name[at + i]);
            wellFormed = wellFormed && (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        if (!wellFormed) {
            folded += name[at++];
            continue;
        }
        appendUtf8(folded, smallOf(point));
        at += length;
    }
    return folded;
}

std::vector<UnheldPicture> unheldPictures(std::string_view characters,
                                          const std::vector<std::string> &present,
                                          const NameRules &rules, PictureFormat format)
{
    // One verdict for each byte value, so a character that occurs twice has one entry. Without a
    // value the picture can be held.
    std::array<std::optional<UnheldPicture>, 256> unheld{};
    if (!rules.holdsEveryName()) {
        std::map<std::string, std::vector<std::string>> presentByFold;
        if (rules.ignoresCase) {
            // A list for each folded name, since the listing may hold several names that differ in
            // case only.
            for (const std::string &name : present)
                presentByFold[caseFolded(name)].push_back(name);
        }
        std::map<std::string, std::string> claimed; // by folded name: the cast's name
        const auto hold = [&](char character) {
            const std::string name = utf8FileName(character, format);
            auto &verdict = unheld[static_cast<unsigned char>(character)];
            // A forbidden name returns before it claims a place, so it cannot push out another
            // character.
            if (rules.forbidsWindowsNames && forbiddenOnWindows(name)) {
                verdict = UnheldPicture{character, UnheldPicture::Reason::forbiddenName, {}};
                return;
            }
            if (!rules.ignoresCase)
                return;
            const std::string folded = caseFolded(name);
            // A file of this very name is the character's own picture, kept or replaced as
            // any other; one of another case is another picture.
            if (const auto found = presentByFold.find(folded); found != presentByFold.end()) {
                const std::vector<std::string> &names = found->second;
                if (std::find(names.begin(), names.end(), name) == names.end()) {
                    verdict =
                        UnheldPicture{character, UnheldPicture::Reason::caseTaken, names.front()};
                    // Returns without a claim. With "À.gif" present and the characters "àÀ", à is
                    // turned away, and À then finds its own file and is held.
                    return;
                }
            }
            // emplace leaves an earlier claim alone and returns it. The same name again is the
            // same picture and no clash; for "àÀ" in an empty folder, À finds the claim of "à.gif"
            // and is reported as taken by it.
            if (const auto [place, free] = claimed.emplace(folded, name); !free) {
                if (place->second != name)
                    verdict =
                        UnheldPicture{character, UnheldPicture::Reason::caseTaken, place->second};
            }
        };
        // Small letters are the more frequent in a text: each takes its place first.
        for (const char character : characters) {
            // The first pass takes the names that folding leaves alone, the second the rest. So
            // "Àà" gives à the place just as "àÀ" does.
            const std::string name = utf8FileName(character, format);
            if (caseFolded(name) == name)
                hold(character);
        }
        for (const char character : characters) {
            const std::string name = utf8FileName(character, format);
            if (caseFolded(name) != name)
                hold(character);
        }
    }
    std::vector<UnheldPicture> pictures;
    std::array<bool, 256> listed{};
    for (const char character : characters) {
        const auto byte = static_cast<unsigned char>(character);
        // Reported at its first occurrence only, which keeps the order of `characters` without
        // repeats.
        if (unheld[byte] && !listed[byte])
            pictures.push_back(*unheld[byte]);
        listed[byte] = true;
    }
    return pictures;
}
