// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "composer/webpicture.h"

#include "composer/setzen.h"

namespace {

// Bytes a path segment holds as they are, for every browser, server and HTML checker:
// letters, digits, "-._~" and the delimiters that mean nothing inside a segment.
bool standsAsItIs(unsigned char byte)
{
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= '0' && byte <= '9'))
        return true;
    constexpr std::string_view plain = "-._~!$&'()*+,;=:@";
    if (plain.find(char(byte)) != std::string_view::npos)
        return true;
    // Code page 1252 has no character for these five bytes: they stand for the C1 controls
    // U+0081 and so on, which no address may hold.
    constexpr std::string_view unassigned = "\x81\x8D\x8F\x90\x9D";
    return byte >= 0x80 && unassigned.find(char(byte)) == std::string_view::npos;
}

void appendEscape(std::string &out, unsigned char byte)
{
    constexpr char hex[] = "0123456789ABCDEF";
    out += '%';
    out += hex[byte >> 4];
    out += hex[byte & 0xF];
}

} // namespace

WebPictureNote webPictureNote(char character, bool encoded)
{
    using enum WebPictureTrouble;
    // Encoded, "#", "\\", "%" and tabs reach the server as themselves; a slash stays a
    // separator on every server, "%2F" included.
    if (encoded && character != '/' && character != '\n' && character != '\r')
        return {};
    switch (character) {
    case '#':
        return {neverLoads, "der Browser liest alles ab „#“ als Sprungmarke und lädt den Ordner"};
    case '\\':
        return {neverLoads, "der Browser liest „\\“ in Adressen als „/“"};
    case '/':
        return {neverLoads, "kein Dateiname kann „/“ enthalten"};
    case '\t':
    case '\n':
    case '\r':
        return {neverLoads, "der Browser streicht Tabulatoren und Zeilenumbrüche aus Adressen"};
    case '%':
        return {strictServersRefuse, "strenge Webserver lehnen ein „%“ ohne zwei Hexziffern ab"};
    default:
        return {};
    }
}

std::string encodedGlyphName(char character)
{
    std::string name;
    for (const char byte : glyphName(character)) {
        const auto value = static_cast<unsigned char>(byte);
        if (standsAsItIs(value)) {
            name += byte;
        } else if (value < 0x80) {
            appendEscape(name, value);
        } else {
            // The UTF-8 of U+0080 to U+009F: C2 and the byte itself.
            appendEscape(name, 0xC2);
            appendEscape(name, value);
        }
    }
    return name;
}

std::string encodedPicturePath(std::string_view ordner, char character)
{
    const std::string line = picturePath(ordner, character);
    const std::string name = pictureFileName(character);
    const std::string_view ending = std::string_view(name).substr(glyphName(character).size());
    return line.substr(0, line.size() - name.size()) + encodedGlyphName(character) +
           std::string(ending);
}
