// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Colours as a web author writes them: #rgb, #rrggbb, #rgba, #rrggbbaa (alpha last, as
// CSS has it), or one of CSS's colour names, in any case. A table of our own, so that a
// tool that only reads colours needs no GUI library.

#include <QString>

#include <optional>
#include <span>
#include <string_view>

struct WebColour
{
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 255;

    bool isOpaque() const { return alpha == 255; }
    // #rrggbb in lower case, without the alpha.
    QString hexRgb() const;

    friend bool operator==(const WebColour &, const WebColour &) = default;
};

struct NamedWebColour
{
    std::string_view name; // lower case, as CSS lists it
    WebColour colour;
};

// None when the text is no colour in one of those forms; the colour may be transparent.
// A name may have blanks and tabs in it ("Dark Blue").
std::optional<WebColour> webColour(const QString &text);

// CSS's named colours and "transparent", sorted by name.
std::span<const NamedWebColour> namedWebColours();
