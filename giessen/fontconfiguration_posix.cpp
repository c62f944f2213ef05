// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/fontconfiguration.h"

#include <QFile>

// Answers the font questions for systems with a fontconfig setup of their own: the null
// configuration stands for fontconfig's current one, so nothing is built or freed here, and the
// texts point to fc-list.
FcConfig *fontConfiguration()
{
    return nullptr;
}

QString scannedFontPath(const char *file)
{
    // decodeName reverses QFile::encodeName, so Qt can open the file by the resulting path.
    return QFile::decodeName(file);
}

const char *whereFamiliesAreListed()
{
    return "Die Familien nennt „fc-list : family“.";
}

const FamilyListing &familyListing()
{
    // Static, as the caller gets a reference. `familyAndStyle` ends in a semicolon because
    // helpText continues its sentence.
    static constexpr FamilyListing listing{
        "Schriftfamilie (fc-list : family) oder Schriftdatei",
        "Stil der Schrift (fc-list : family style), etwa Bold",
        R"(SCHRIFT ist eine Familie unter einem Namen, den „fc-list : family“ nennt (auch
mit der Gießerei, wie Qt sie nennt: „Nimbus Roman [urw]“), oder eine
Schriftdatei mit Umrissen: TrueType, OpenType, Type 1. --stil wählt einen ihrer
Stile, wie „fc-list : family style“ sie nennt (Bold, Italic, Semi Bold usw.);)",
        R"(ruvo-giessen --schrift /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf \
               --ordner serif --groesse 32 --farbe navy --seitenfarbe "#fff8e7")",
    };
    return listing;
}
