// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Which picture stands for a character, and where the line looks for it: the glyph-name
// rule and the pictures' addresses, which the line, the checks and the caster share.
//
// All text is a byte string in code page 1252.

#include <array>
#include <string>
#include <string_view>

// A picture's file ending, which the image tags share with the files.
inline constexpr std::string_view pictureEnding = ".gif";

// The name of the picture, without ".gif", that stands for a character.
std::string_view glyphName(char character);

// The glyph names of all 256 bytes, by byte.
const std::array<std::string, 256> &glyphNames();

// The file of a character's picture in a character folder: its glyph name and ".gif".
std::string pictureFileName(char character);

// What a character folder holds: GIF pictures, as the line names them, or PNG pictures
// with an alpha channel, of the same names but for their ending.
enum class PictureFormat
{
    gif,
    png
};

// The file of a character's picture in a folder of `format`: its glyph name and ".gif"
// or ".png".
std::string pictureFileName(char character, PictureFormat format);

// A picture's path or address as the line names it in a GIF folder (ending in ".gif"),
// as it is in a folder of `format`.
std::string inFormat(std::string path, PictureFormat format);

// What stands between a folder and a picture's file name in an address: "/" after a folder
// that is not empty (whatever it ends with), nothing after none.
std::string_view separatorAfter(std::string_view folder);

// The picture's address as the HTML line has it: the folder unchanged, the separator, and
// the file name.
std::string picturePath(std::string_view folder, char character);
