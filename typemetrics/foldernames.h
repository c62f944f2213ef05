// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which pictures a folder can hold by their names. The glyph-name rule keeps every
// character outside A to Z as itself, so "À.gif" and "à.gif" differ in letter case only:
// a file system that ignores case (NTFS, FAT, exFAT, macOS's) takes them for one file,
// and the second would overwrite the first. Windows refuses some names outright ("*.gif",
// "<.gif") and reads ":.gif" as a stream of another file. The lines keep their names, so
// such a folder cannot hold every picture: what it cannot hold is left out, said and
// recorded, never written over another picture.

#include "composer/setzen.h"

#include <string>
#include <string_view>
#include <vector>

// What a folder's file system does with names.
struct NameRules
{
    bool ignoresCase = false;
    bool forbidsWindowsNames = false;

    bool holdsEveryName() const { return !ignoresCase && !forbidsWindowsNames; }
    friend bool operator==(const NameRules &, const NameRules &) = default;
};

// Whether Windows refuses the file name (UTF-8) or reads it as a stream: a control
// character, one of < > : " / \ | ? *, a trailing dot or blank, or a device's name (CON,
// NUL, COM1 and their kin) with any ending.
bool forbiddenOnWindows(std::string_view name);

// The name (UTF-8) as a file system that ignores case compares it: every letter that has
// a small form in code page 1252 in that form.
std::string caseFolded(std::string_view name);

// A character whose picture a folder cannot hold, and why.
struct UnheldPicture
{
    enum class Reason
    {
        forbiddenName, // the file system refuses the name
        caseTaken,     // a name that differs in case only holds its place
    };
    char character = 0;
    Reason reason = Reason::forbiddenName;
    std::string takenBy; // caseTaken: the name (UTF-8) that holds the place

    friend bool operator==(const UnheldPicture &, const UnheldPicture &) = default;
};

// Of `characters` (code page 1252), those whose pictures a folder under `rules` cannot
// hold beside the files it has (`present`, UTF-8 names as its listing gives them) and
// beside each other's: a forbidden name, or one that differs in case only from a name
// present, or from another of the characters' where the small letter is held before its
// capital. In the order of `characters`.
std::vector<UnheldPicture> unheldPictures(std::string_view characters,
                                          const std::vector<std::string> &present,
                                          const NameRules &rules,
                                          PictureFormat format = PictureFormat::gif);
