// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary folder, link and text bytes to setzen and holds every line against a
// composition written the slow, obvious way; and the line composed in pieces straight into
// UTF-8 against setzen's line converted afterwards by the system's converter.
//
// How an input is split: its first byte is the length of the folder and its second the
// length of the link, each cut to the bytes that are left; the folder's bytes follow,
// then the link's, and all the rest is the text. Every byte value can so appear in each
// of the three texts, and a folder of up to 255 bytes reaches the composer's long-tag path.

#include "composer/setzen.h"
#include "glyphrule.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string referenceLine(std::string_view ordner, std::string_view link, std::string_view text)
{
    std::string line = "<p>";
    if (!link.empty()) {
        line += "<a href=";
        line += link;
        line += ">";
    }
    for (char character : text) {
        line += "<img src=\"";
        if (!ordner.empty()) {
            line += ordner;
            line += "/";
        }
        line += referenceGlyphName(character);
        line += ordner.empty() ? ".gif\">" : ".gif\" border =\"0\">";
    }
    if (!link.empty())
        line += "</a>";
    return line;
}

// The length the composer's own glyph names add up to, with the fixed texts counted out.
std::size_t predictedLength(std::string_view ordner, std::string_view link, std::string_view text)
{
    constexpr std::size_t paragraph = 3, linkOpening = 8 + 1, linkClosing = 4;
    constexpr std::size_t tagOpening = 10, plainEnding = 6, borderlessEnding = 18;
    const std::size_t perTag =
        tagOpening + (ordner.empty() ? plainEnding : ordner.size() + 1 + borderlessEnding);
    std::size_t length = paragraph;
    if (!link.empty())
        length += linkOpening + link.size() + linkClosing;
    for (char character : text)
        length += perTag + glyphName(character).size();
    return length;
}

// Code page 1252 to UTF-8 by iconv. It leaves the five unassigned bytes out; they are the
// C1 control characters of their value, as for every converter that maps all 256.
std::string referenceUtf8(std::string_view bytes)
{
    static const iconv_t converter = iconv_open("UTF-8", "WINDOWS-1252");
    std::string result(bytes.size() * 3, '\0');
    char *in = const_cast<char *>(bytes.data());
    std::size_t inLeft = bytes.size();
    char *out = result.data();
    std::size_t outLeft = result.size();
    while (inLeft > 0) {
        if (iconv(converter, &in, &inLeft, &out, &outLeft) != std::size_t(-1))
            break;
        if (errno != EILSEQ)
            std::abort();
        const auto byte = static_cast<unsigned char>(*in++);
        --inLeft;
        *out++ = char(0xC0 | (byte >> 6));
        *out++ = char(0x80 | (byte & 0x3F));
        outLeft -= 2;
    }
    result.resize(std::size_t(out - result.data()));
    return result;
}

const ByteForms &referenceUtf8Forms()
{
    static std::array<std::string, 256> texts;
    static const ByteForms forms = [] {
        ByteForms made;
        for (int byte = 0; byte < 256; ++byte) {
            texts[byte] = referenceUtf8(std::string(1, char(byte)));
            made[byte] = texts[byte];
        }
        return made;
    }();
    return forms;
}

std::string composedInPieces(PieceComposer &composer, std::string_view ordner,
                             std::string_view link, std::string_view text, std::size_t room)
{
    static std::vector<char> piece;
    piece.resize(std::max(piece.size(), room));
    std::string line;
    composer.begin(ordner, link, text);
    while (!composer.finished())
        line.append(piece.data(), composer.next(piece.data(), room));
    return line;
}

void require(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "setzen: %s\n", what);
    std::abort();
}

std::string_view take(std::string_view &input, std::size_t wanted)
{
    const std::string_view piece = input.substr(0, std::min(wanted, input.size()));
    input.remove_prefix(piece.size());
    return piece;
}

std::size_t takeLength(std::string_view &input)
{
    const std::string_view byte = take(input, 1);
    return byte.empty() ? 0 : static_cast<unsigned char>(byte.front());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t ordnerLength = takeLength(input);
    const std::size_t linkLength = takeLength(input);
    const std::string_view ordner = take(input, ordnerLength);
    const std::string_view link = take(input, linkLength);
    const std::string_view text = input;

    // `zeile` still holds the previous input's line here, so growing and shrinking in
    // place are exercised too.
    const std::string &line = setzen(ordner, link, text);
    require(&line == &zeile, "the line returned is not zeile");
    const std::string first = line;

    for (char character : text)
        require(glyphName(character) == referenceGlyphName(character), "glyph name differs");
    require(first == referenceLine(ordner, link, text), "line differs from the reference");
    require(first.size() == predictedLength(ordner, link, text), "line length differs");
    require(bildanfang == "<img src=\"", "wrong opening of the image tags");
    require(bildende == (ordner.empty() ? ".gif\">" : ".gif\" border =\"0\">"),
            "wrong ending of the image tags");

    require(setzen(ordner, link, text) == first, "composing again gives another line");
    require(zeile == first, "zeile does not hold the line");

    // The composers live on from input to input, so their tables are reused or made afresh.
    static PieceComposer sameBytesComposer(sameBytes());
    static PieceComposer utf8Composer(referenceUtf8Forms());
    const std::size_t room = 1 + (text.size() * 31 + ordner.size() * 7 + link.size()) % 200;
    require(composedInPieces(sameBytesComposer, ordner, link, text, room) == first,
            "line in pieces differs from setzen's");
    const std::string utf8 = referenceUtf8(first);
    require(composedInPieces(utf8Composer, ordner, link, text, room) == utf8,
            "UTF-8 line in small pieces differs from setzen's line converted");
    require(composedInPieces(utf8Composer, ordner, link, text, 1 << 16) == utf8,
            "UTF-8 line in large pieces differs from setzen's line converted");
    if (const std::size_t room = utf8Composer.wholeRoom(text.size()); room > 0) {
        // Exactly the room asked, so that the sanitizer sees a block that runs past it.
        std::vector<char> whole(room);
        const std::size_t written = utf8Composer.writeWhole(whole.data(), text);
        require(std::string_view(whole.data(), written) == utf8,
                "UTF-8 line written whole differs from setzen's line converted");
    }
    return 0;
}
