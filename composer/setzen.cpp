#include "setzen.h"

#include <algorithm>
#include <array>
#include <cstring>

std::string zeile;
std::string bildanfang;
std::string bildende;

namespace {

constexpr std::string_view absatz = "<p>";
constexpr std::string_view bildanfangText = "<img src=\"";
constexpr std::string_view bildendeOhneOrdner = ".gif\">";
constexpr std::string_view bildendeMitOrdner = ".gif\" border =\"0\">";
constexpr std::string_view trennzeichen = "/";
constexpr std::string_view linkAnfang = "<a href=";
constexpr std::string_view linkAnfangEnde = ">";
constexpr std::string_view linkEnde = "</a>";
constexpr std::string_view grossSuffix = "cap";

// Stage 2 of the glyph-name rule: characters that cannot stand in a file name on
// every server, or that a picture font names by their sound.
struct NamedCharacter
{
    char character;
    std::string_view name;
};

constexpr NamedCharacter namedCharacters[] = {
    {'\xE4', "auml"},   {'\xC4', "aumlcap"}, {'\xF6', "ouml"},  {'\xD6', "oumlcap"},
    {'\xFC', "uuml"},   {'\xDC', "uumlcap"}, {'!', "exclam"},   {'?', "quest"},
    {' ', "space"},     {'.', "point"},      {'"', "quote"},    {'|', "smid"},
    {',', "komma"},
};

// The rule itself, in its two stages; the table below caches it for all 256 bytes.
std::string ruleGlyphName(char character)
{
    // Stage 1: only the ASCII capitals get the "cap" suffix.
    std::string name(1, character);
    if (character >= 'A' && character <= 'Z')
        name = std::string(1, char(character - 'A' + 'a')) + std::string(grossSuffix);

    // Stage 2 compares the result of stage 1 as a whole, so capitals never match here.
    for (const NamedCharacter &named : namedCharacters) {
        if (name == std::string_view(&named.character, 1))
            return std::string(named.name);
    }
    return name;
}

struct GlyphNameTable
{
    std::array<std::string, 256> names;

    GlyphNameTable()
    {
        for (int byte = 0; byte < 256; ++byte)
            names[byte] = ruleGlyphName(char(byte));
    }
};

const GlyphNameTable &glyphNameTable()
{
    static const GlyphNameTable table;
    return table;
}

// std::copy, not memcpy: an empty piece may have no data at all (the missing separator,
// an empty folder), and memcpy from a null pointer is undefined even for no bytes.
char *put(char *out, std::string_view piece)
{
    return std::copy(piece.begin(), piece.end(), out);
}

constexpr std::size_t blockGranule = 16;
constexpr std::size_t maxBlock = 128;

template <std::size_t Block>
[[gnu::always_inline]] inline char *putTagBlocks(char *out, std::string_view text,
                                                 const std::array<std::string_view, 256> &tags)
{
    for (char character : text) {
        const std::string_view tag = tags[static_cast<unsigned char>(character)];
        std::memcpy(out, tag.data(), Block);
        out += tag.size();
    }
    return out;
}

// Each tag is followed by at least `stride - tag.size()` bytes that may be overwritten.
// The clones sit on this function rather than on the block loops, since Clang cannot
// clone templates; the loops are inlined into every clone.
__attribute__((target_clones("avx512f", "avx2", "default"))) char *
putTags(char *out, std::string_view text, const std::array<std::string_view, 256> &tags,
        std::size_t stride)
{
    switch (stride) {
    case 16: return putTagBlocks<16>(out, text, tags);
    case 32: return putTagBlocks<32>(out, text, tags);
    case 48: return putTagBlocks<48>(out, text, tags);
    case 64: return putTagBlocks<64>(out, text, tags);
    case 80: return putTagBlocks<80>(out, text, tags);
    case 96: return putTagBlocks<96>(out, text, tags);
    case 112: return putTagBlocks<112>(out, text, tags);
    case 128: return putTagBlocks<128>(out, text, tags);
    default:
        for (char character : text)
            out = put(out, tags[static_cast<unsigned char>(character)]);
        return out;
    }
}

} // namespace

std::string_view glyphName(char character)
{
    return glyphNameTable().names[static_cast<unsigned char>(character)];
}

namespace {

void setPieces(std::string_view ordner)
{
    bildanfang = bildanfangText;
    bildende = ordner.empty() ? bildendeOhneOrdner : bildendeMitOrdner;
}

} // namespace

void vorbereiten(std::string_view ordner)
{
    zeile = absatz;
    setPieces(ordner);
}

const std::string &setzen(std::string_view ordner, std::string_view link, std::string_view text)
{
    // This is vorbereiten, but writing "<p>" over the front of `zeile` instead of
    // shrinking it: the old line's bytes are overwritten anyway, and keeping them
    // spares zero-filling a long line again on every composition.
    setPieces(ordner);
    const std::string_view trenner = ordner.empty() ? std::string_view() : trennzeichen;
    const auto &names = glyphNameTable().names;
    const std::size_t fixedPart = bildanfang.size() + ordner.size() + trenner.size() + bildende.size();

    // Every image tag is the same but for the glyph name, so each character costs one
    // copy of a ready-made tag; tags are made only for the bytes the text uses.
    std::array<bool, 256> used{};
    std::size_t nameBytes = 0;
    for (char character : text) {
        used[static_cast<unsigned char>(character)] = true;
        nameBytes += names[static_cast<unsigned char>(character)].size();
    }
    std::size_t lineLength = absatz.size() + text.size() * fixedPart + nameBytes;
    if (!link.empty())
        lineLength += linkAnfang.size() + link.size() + linkAnfangEnde.size() + linkEnde.size();

    std::size_t distinct = 0;
    std::size_t maxTagLength = 0;
    for (int byte = 0; byte < 256; ++byte) {
        if (!used[byte])
            continue;
        ++distinct;
        maxTagLength = std::max(maxTagLength, fixedPart + names[byte].size());
    }

    // Tags are kept at a fixed stride, so that short ones can be copied as whole blocks
    // of a size known at compile time; the line gets the same slack at its end.
    const std::size_t stride = (maxTagLength + blockGranule - 1) / blockGranule * blockGranule;
    // Common tags fit the stack; a folder of a hundred characters or more goes to the heap.
    char tagBuffer[256 * maxBlock];
    std::string tagStore;
    char *tagOut = tagBuffer;
    if (stride > maxBlock) {
        tagStore.resize(distinct * stride);
        tagOut = tagStore.data();
    }
    std::array<std::string_view, 256> tags;
    for (int byte = 0; byte < 256; ++byte) {
        if (!used[byte])
            continue;
        char *end = tagOut;
        end = put(end, bildanfang);
        end = put(end, ordner);
        end = put(end, trenner);
        end = put(end, names[byte]);
        end = put(end, bildende);
        tags[byte] = std::string_view(tagOut, std::size_t(end - tagOut));
        tagOut += stride;
    }

    if (zeile.size() < lineLength + stride)
        zeile.resize(lineLength + stride);
    char *out = put(zeile.data(), absatz);
    if (!link.empty()) {
        out = put(out, linkAnfang);
        out = put(out, link);
        out = put(out, linkAnfangEnde);
    }
    out = putTags(out, text, tags, stride);
    if (!link.empty())
        out = put(out, linkEnde);
    zeile.resize(lineLength);
    return zeile;
}

void leeren()
{
    // Swapped with fresh strings rather than cleared, so that the memory of a long line
    // is given back too: clear() keeps a string's capacity.
    std::string().swap(zeile);
    std::string().swap(bildanfang);
    std::string().swap(bildende);
}
