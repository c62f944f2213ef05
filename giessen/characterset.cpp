// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/characterset.h"

#include "clibase/arguments.h"
#include "clibase/failure.h"
#include "codepage/codepage.h"
#include "composer/webpicture.h"
#include "giessen/programname.h"

#include <array>

namespace {

// Settles which characters a cast makes pictures of, as bytes of code page 1252. Without a text,
// castableCharacters tries each byte value and keeps those that are visible or typed characters
// and whose picture a browser would ask for. With a text, charactersOf looks for the earliest
// character that cannot be kept and throws through refuse; only a text that passes is converted
// and freed of repeats. The functions share no state.
bool standsForPicture(QChar character)
{
    switch (character.category()) {
    case QChar::Other_Control:
    case QChar::Other_NotAssigned:
        return false;
    default:
        return character != QChar::ReplacementCharacter;
    }
}

// The code page leaves five bytes undefined; the characters of their numbers are in no
// code page 1252 text, though a converter carries them through.
qsizetype firstOutsideCodePage(const QString &text)
{
    const qsizetype unrepresentable = codepage::firstUnrepresentable(text);
    // Only the part before the first unrepresentable character is searched, as a later find could
    // not be the first. With U+0081 at index 1 and an unrepresentable character at 4, the result
    // is 1; with neither, -1.
    const qsizetype end = unrepresentable < 0 ? text.size() : unrepresentable;
    for (qsizetype i = 0; i < end; ++i) {
        if (QStringView(u"\u0081\u008D\u008F\u0090\u009D").contains(text[i]))
            return i;
    }
    return unrepresentable;
}

[[noreturn]] void refuse(const QString &where, const QString &text, qsizetype index,
                         const QString &problem)
{
    throw Failure{exitBadCharacter,
                  QStringLiteral("%1: %2, Spalte %3: %4\n")
                      .arg(QString::fromLatin1(programName), where,
                           QString::number(characterColumn(text, index)), problem)};
}

} // namespace

std::string castableCharacters()
{
    std::string characters;
    for (int byte = 0; byte < 256; ++byte) {
        const char character = char(byte);
        const QString unicode = codepage::toUnicode(std::string_view(&character, 1));
        if (standsForPicture(unicode.front()) &&
            webPictureNote(character).trouble != WebPictureTrouble::neverLoads)
            characters += character;
    }
    return characters;
}

std::string charactersOf(const QString &text, const QString &where)
{
    // An argument cannot hold U+0000: decoding put it where the bytes were not UTF-8.
    const qsizetype notUtf8 = text.indexOf(QChar(0));
    const qsizetype unrepresentable = firstOutsideCodePage(text);
    // The earlier of the two faults is reported: a NUL at index 2 wins over an unrepresentable
    // character at 5.
    if (notUtf8 >= 0 && (unrepresentable < 0 || notUtf8 < unrepresentable))
        refuse(where, text, notUtf8, QStringLiteral("kein gültiges UTF-8."));
    if (unrepresentable >= 0) {
        refuse(where, text, unrepresentable,
               characterName(text, unrepresentable) +
                   QStringLiteral(" gibt es in Codepage 1252 nicht."));
    }
    std::array<bool, 256> seen{};
    std::string characters;
    for (const char character : codepage::fromUnicode(text)) {
        // The cast to unsigned char keeps the index within 0 to 255: where char is signed, "ä"
        // (0xE4) would index -28. "Anna" gives "Ana".
        if (!seen[static_cast<unsigned char>(character)]) {
            seen[static_cast<unsigned char>(character)] = true;
            characters += character;
        }
    }
    return characters;
}
