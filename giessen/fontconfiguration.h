// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <fontconfig/fontconfig.h>

// The fontconfig configuration that lists the fonts as the system does: null for
// fontconfig's own, where the system has one; on Windows, the system's and the user's
// font folders, given from memory, as no configuration file comes with the program.
FcConfig *fontConfiguration();

// The path of a font file fontconfig found in a font folder, as it names it: in the
// system's encoding of file names on Linux, and on Windows, where it scans the folders
// through the ANSI calls, in the ANSI code page ("C:\Users\Jürgen\...").
QString scannedFontPath(const char *file);

// Where a person sees the families' names, as a German message says it.
const char *whereFamiliesAreListed();

// The help's words for where the names come from: on Linux the fc-list calls that print
// them, on Windows the settings page that lists the fonts.
struct FamilyListing
{
    const char *familyOption; // --schrift's description in the options table
    const char *styleOption;  // --stil's
    // The help's first sentences on SCHRIFT and STIL, wrapped, with the styles' examples.
    const char *familyAndStyle;
    const char *fontFileExample; // a call that names a font file by its path
};
const FamilyListing &familyListing();
