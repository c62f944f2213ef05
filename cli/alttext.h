// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The line with a text alternative, for readers who do not see the pictures.

#include <string>
#include <string_view>

// The composed line, with the text as the first picture's alt and an empty alt on every
// other picture, so that a screen reader says the text once, as one word of the page.
// Only the alt is escaped (&, < and "); the rest is the line as composed. All in code
// page 1252.
std::string lineWithTextAlternative(std::string_view ordner, std::string_view link,
                                    std::string_view text);

// What a reader says for the text: without the blanks at its ends, escaped for an
// attribute in double quotes.
std::string textAlternative(std::string_view text);
