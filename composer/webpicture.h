// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a browser makes of a character's picture address in the line as composed: some
// characters can never show, whatever the folder holds, and one is refused by strict
// web servers.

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

// The note for a character in code page 1252.
WebPictureNote webPictureNote(char character);
