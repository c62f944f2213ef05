// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a browser makes of a character's picture address in the line as composed: some
// characters can never show, whatever the folder holds, and one is refused by strict
// web servers.

#include <string>
#include <string_view>

enum class WebPictureTrouble
{
    none,
    neverLoads,          // no browser asks for the picture's file
    strictServersRefuse, // lenient servers hand it out, strict ones answer 400
};

struct WebPictureNote
{
    WebPictureTrouble trouble = WebPictureTrouble::none;
    std::string_view reason; // a short German reason in UTF-8; empty for none
};

// The note for a character in code page 1252, in a line as composed, or with its address
// percent-encoded (`encoded`), as `encodedPicturePath` writes it.
WebPictureNote webPictureNote(char character, bool encoded = false);

// The picture's address percent-encoded wherever a browser or an HTML checker would read
// the line's own address otherwise: "/" after a folder that is not empty, as in the line,
// and the folder's and the file's names with every byte outside the characters a path
// may hold as they are written as %XX of its UTF-8 form. Letters beyond ASCII stay, in
// the page's encoding; a browser sends them as UTF-8 all the same. A folder that is a web
// address (`hasScheme`) keeps its "%XX" escapes and the brackets of its host.
std::string encodedPicturePath(std::string_view folder, char character);
// The folder's part of such an address; "/" stays a separator.
std::string encodedFolder(std::string_view folder);

// Whether the address starts with a scheme ("https:") or "//": a web address, no path.
bool hasScheme(std::string_view address);

// Why a browser reads the line's own address of a picture in the folder otherwise, as
// `webPictureNote` tells it for a character; none when it reads the folder as it is.
WebPictureNote folderNote(std::string_view folder);
// The glyph name of such an address, encoded; the ".gif" after it needs no encoding.
std::string encodedGlyphName(char character);
