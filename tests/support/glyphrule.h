// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The glyph-name rule as a person reads it, one case at a time: the tests' own reference,
// apart from the composer's table. Plain C++, so that the fuzzer can use it too.

#include <string>
#include <string_view>

inline std::string referenceGlyphName(char character)
{
    constexpr std::string_view capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    constexpr std::string_view smallLetters = "abcdefghijklmnopqrstuvwxyz";
    const std::size_t capital = capitals.find(character);
    if (capital != std::string_view::npos)
        return std::string(1, smallLetters[capital]) + "cap";

    switch (static_cast<unsigned char>(character)) {
    case 228:
        return "auml";
    case 196:
        return "aumlcap";
    case 246:
        return "ouml";
    case 214:
        return "oumlcap";
    case 252:
        return "uuml";
    case 220:
        return "uumlcap";
    case 33:
        return "exclam";
    case 63:
        return "quest";
    case 32:
        return "space";
    case 46:
        return "point";
    case 34:
        return "quote";
    case 124:
        return "smid";
    case 44:
        return "komma";
    default:
        return std::string(1, character);
    }
}
