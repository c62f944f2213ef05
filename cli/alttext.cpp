// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/alttext.h"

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
