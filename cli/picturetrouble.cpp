// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturetrouble.h"

#include "codepage.h"

namespace {

// A blank or a control character is named by its code point, as it cannot be seen.
QString characterName(char character)
{
    const QString unicode = codepage::toUnicode(std::string_view(&character, 1));
    const QChar shown = unicode.front();
    if (shown.isPrint() && !shown.isSpace())
        return QStringLiteral("„%1“").arg(unicode);
    return QStringLiteral("U+%1").arg(shown.unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString pictureTroubleLine(char character)
{
    const WebPictureNote note = webPictureNote(character);
    const QString reason = QString::fromUtf8(note.reason.data(), qsizetype(note.reason.size()));
    switch (note.trouble) {
    case WebPictureTrouble::neverLoads:
        return QStringLiteral("%1 zeigt kein Browser: %2").arg(characterName(character), reason);
    case WebPictureTrouble::strictServersRefuse:
        return QStringLiteral("Warnung zu %1: %2").arg(characterName(character), reason);
    case WebPictureTrouble::none:
        break;
    }
    return {};
}
