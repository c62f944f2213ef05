// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "composer/webpicture.h"

#include "composer/glyphname.h"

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

bool isHexDigit(char byte)
{
    return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'f') ||
           (byte >= 'A' && byte <= 'F');
}

// The bytes a file name of the code page is written with in an encoded address.
void appendEncoded(std::string &out, unsigned char value)
{
    if (standsAsItIs(value)) {
        out += char(value);
    } else if (value < 0x80) {
        appendEscape(out, value);
    } else {
        // The UTF-8 of U+0080 to U+009F: C2 and the byte itself.
        appendEscape(out, 0xC2);
        appendEscape(out, value);
    }
}

} // namespace

bool hasScheme(std::string_view address)
{
    if (address.starts_with("//"))
        return true;
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon < 2)
        return false;
    const auto letter = [](char byte) {
        return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
    };
    if (!letter(address[0]))
        return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const char byte = address[i];
        if (!letter(byte) && !(byte >= '0' && byte <= '9') && byte != '+' && byte != '-' &&
            byte != '.')
            return false;
    }
    return true;
}

WebPictureNote folderNote(std::string_view folder)
{
    using enum WebPictureTrouble;
    for (std::size_t i = 0; i < folder.size(); ++i) {
        switch (folder[i]) {
        case '#':
            return {neverLoads, "der Browser liest alles ab „#“ als Sprungmarke"};
        case '?':
            return {neverLoads, "der Browser liest alles ab „?“ als Anfrage an den Server"};
        case '\\':
            return {neverLoads, "der Browser liest „\\“ in Adressen als „/“"};
        case '\t':
        case '\n':
        case '\r':
            return {neverLoads, "der Browser streicht Tabulatoren und Zeilenumbrüche aus Adressen"};
        case '%':
            return {neverLoads, "der Browser liest „%“ mit zwei Hexziffern als ein anderes "
                                "Zeichen, und strenge Webserver lehnen es ohne sie ab"};
        default:
            break;
        }
    }
    return {};
}

std::string encodedFolder(std::string_view folder)
{
    // An address with a scheme has its host, port and escapes written already.
    const bool address = hasScheme(folder);
    std::string encoded;
    for (std::size_t i = 0; i < folder.size(); ++i) {
        const auto value = static_cast<unsigned char>(folder[i]);
        const bool escape = value == '%' && i + 2 < folder.size() && isHexDigit(folder[i + 1]) &&
                            isHexDigit(folder[i + 2]);
        if (value == '/' || (address && (escape || value == '[' || value == ']')))
            encoded += char(value);
        else
            appendEncoded(encoded, value);
    }
    return encoded;
}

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
    for (const char byte : glyphName(character))
        appendEncoded(name, static_cast<unsigned char>(byte));
    return name;
}

std::string encodedPicturePath(std::string_view folder, char character)
{
    const std::string line = picturePath(folder, character);
    const std::string name = pictureFileName(character);
    const std::string_view ending = std::string_view(name).substr(glyphName(character).size());
    return encodedFolder(line.substr(0, line.size() - name.size())) + encodedGlyphName(character) +
           std::string(ending);
}
