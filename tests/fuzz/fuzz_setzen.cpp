// Feeds arbitrary folder, link and text bytes to setzen and holds every line against a
// composition written the slow, obvious way.
//
// How an input is split: its first byte is the length of the folder and its second the
// length of the link, each cut to the bytes that are left; the folder's bytes follow,
// then the link's, and all the rest is the text. Every byte value can so appear in each
// of the three texts, and a folder of up to 255 bytes reaches the composer's long-tag path.

#include "glyphrule.h"
#include "setzen.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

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
    return 0;
}
