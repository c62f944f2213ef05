// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The line with a text alternative, for readers who do not see the pictures.

#include <string>
#include <string_view>

// The first picture's alt carries the text, every other picture an empty alt, so that a
// screen reader says the text once, as one word of the page. The attribute stands in the
// image tag before its closing ">", the last of the tag's own attributes.
inline constexpr std::string_view alternativeOpening = " alt=\"";
inline constexpr std::string_view alternativeClosing = "\"";

// What a reader says for the text: without the blanks at its ends, escaped for an
// attribute in double quotes (&, < and "); in code page 1252.
std::string escapedAlternative(std::string_view text);
