// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The report line for a character whose picture a browser cannot load with the line as
// composed, whatever the folder holds; every check of a folder gives these lines.

#include "composer/webpicture.h"

#include <QString>

// Empty when the character's picture has no trouble of that kind; `encoded`: in a line
// with percent-encoded addresses.
QString pictureTroubleLine(char character, bool encoded = false);

// The report line for a folder whose pictures a browser cannot load with the line as
// composed, for a character in its name (`folderNote`); empty when there is none.
QString folderTroubleLine(std::string_view folder, bool encoded = false);
