// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "webpicture.h"

WebPictureNote webPictureNote(char character)
{
    using enum WebPictureTrouble;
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
