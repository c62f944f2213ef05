// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/alttext.h"

#include "composer/setzen.h"

#include <array>

namespace {

// What a reader says: the text without the blanks at its ends, and nothing for blanks
// alone. Escaped for an attribute in double quotes.
std::string alternative(std::string_view text)
{
    constexpr std::string_view blanks = " \t\n\f\r";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    std::string escaped;
    escaped.reserve(text.size());
    for (const char character : text) {
        switch (character) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += character;
        }
    }
    return escaped;
}

} // namespace

std::string escapedAlternative(std::string_view text)
{
    return alternative(text);
}

std::string lineWithTextAlternative(std::string_view ordner, std::string_view link,
                                    std::string_view text)
{
    // Each tag's length, from the composer: a line of that one picture, less the empty line.
    std::array<std::size_t, 256> tagLength{};
    const std::size_t emptyLength = setzen(ordner, {}, {}).size();
    for (const char character : text) {
        std::size_t &length = tagLength[static_cast<unsigned char>(character)];
        if (length == 0)
            length = setzen(ordner, {}, std::string_view(&character, 1)).size() - emptyLength;
    }

    const std::string &line = setzen(ordner, link, text);
    const std::string firstAlt = " alt=\"" + alternative(text) + '"';
    constexpr std::string_view otherAlt = " alt=\"\"";
    std::string result;
    result.reserve(line.size() + firstAlt.size() + text.size() * otherAlt.size());
    std::size_t at = pictureRowStart(link);
    result.append(line, 0, at);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The alt goes before the ">" that closes the tag.
        const std::size_t length = tagLength[static_cast<unsigned char>(text[i])];
        result.append(line, at, length - 1);
        result += i == 0 ? std::string_view(firstAlt) : otherAlt;
        result += '>';
        at += length;
    }
    result.append(line, at);
    return result;
}
