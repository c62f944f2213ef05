// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/picturetrouble.h"

#include "clibase/arguments.h"
#include "codepage/codepage.h"

// Turns the composer's notes on pictures that a browser may fail to load into German report lines,
// one for a character and one for a folder's name. Both go by the name alone, without looking into
// a folder, and return an empty string when there is nothing to report.
QString pictureTroubleLine(char character, bool encoded)
{
    const WebPictureNote note = webPictureNote(character, encoded);
    const QString shown = codepage::toUnicode(std::string_view(&character, 1));
    const QString name = characterName(shown, 0);
    const QString reason = QString::fromUtf8(note.reason.data(), qsizetype(note.reason.size()));
    switch (note.trouble) {
    case WebPictureTrouble::neverLoads:
        return QStringLiteral("%1 kann kein Browser zeigen: %2").arg(name, reason);
    case WebPictureTrouble::strictServersRefuse:
        return QStringLiteral("Warnung zu %1: %2").arg(name, reason);
    case WebPictureTrouble::none:
        break;
    }
    return {};
}

QString folderTroubleLine(std::string_view folder, bool encoded)
{
    // folderNote is not told about the encoding, so the encoded case is settled here with a
    // default note.
    const WebPictureNote note = encoded ? WebPictureNote{} : folderNote(folder);
    if (note.trouble == WebPictureTrouble::none)
        return {};
    return QStringLiteral("Ordner „%1“: kein Bild darin zeigt ein Browser, denn %2 "
                          "(mit --kodieren zeigt er sie)")
        .arg(visibleText(codepage::toUnicode(folder)),
             QString::fromUtf8(note.reason.data(), qsizetype(note.reason.size())));
}
