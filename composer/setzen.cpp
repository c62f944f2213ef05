#include "setzen.h"

#include <array>
#include <cstring>

std::string zeile;
std::string bildanfang;
std::string bildende;

namespace {

constexpr std::string_view absatz = "<p>";
constexpr std::string_view bildanfangText = "<img src=\"";
constexpr std::string_view bildEndung = ".gif";
// The endings begin with the picture's file ending, which the tags share with the files.
constexpr std::string_view bildendeOhneOrdner = ".gif\">";
constexpr std::string_view bildendeMitOrdner = ".gif\" border =\"0\">";
static_assert(bildendeOhneOrdner.starts_with(bildEndung) && bildendeMitOrdner.starts_with(bildEndung));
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
    {'\xE4', "auml"}, {'\xC4', "aumlcap"}, {'\xF6', "ouml"}, {'\xD6', "oumlcap"},
    {'\xFC', "uuml"}, {'\xDC', "uumlcap"}, {'!', "exclam"},  {'?', "quest"},
    {' ', "space"},   {'.', "point"},      {'"', "quote"},   {'|', "smid"},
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
    std::array<unsigned char, 256> lengths; // compact, for the copy loop

    GlyphNameTable()
    {
        for (int byte = 0; byte < 256; ++byte) {
            names[byte] = ruleGlyphName(char(byte));
            lengths[byte] = static_cast<unsigned char>(names[byte].size());
        }
    }
};

const GlyphNameTable &glyphNameTable()
{
    static const GlyphNameTable table;
    return table;
}

char *put(char *out, std::string_view piece)
{
    // An empty view may have no data at all, which memcpy must not be given.
    if (!piece.empty())
        std::memcpy(out, piece.data(), piece.size());
    return out + piece.size();
}

// Tags are kept at a fixed stride, a multiple of this, so that the copy loop can move
// whole blocks of a size known at compile time. Longer tags (a folder of about a
// hundred characters) are written piece by piece instead.
constexpr std::size_t blockGranule = 16;
constexpr std::size_t maxBlock = 128;
constexpr std::size_t maxNameLength = 7; // "aumlcap"

// The image tag of every byte value for one folder. A user mostly keeps the folder and
// changes the text, so the tags are made again only when the folder changes.
struct TagTable
{
    std::string ordner;
    bool ready = false;
    std::size_t stride = 0;    // 0 when the tags are too long for block copies
    std::size_t fixedPart = 0; // a tag's length without its glyph name
    std::array<char, 256 * maxBlock> store;

    void prepare(std::string_view newOrdner, std::string_view trenner)
    {
        if (ready && newOrdner == ordner)
            return;
        ordner = newOrdner;
        ready = true;
        const std::size_t headLength = bildanfang.size() + ordner.size() + trenner.size();
        fixedPart = headLength + bildende.size();
        stride = (fixedPart + maxNameLength + blockGranule - 1) / blockGranule * blockGranule;
        if (stride > maxBlock) {
            stride = 0;
            return;
        }
        // The part before the glyph name is the same in every tag: made once, then copied.
        const auto &names = glyphNameTable().names;
        put(put(put(store.data(), bildanfang), ordner), trenner);
        for (int byte = 0; byte < 256; ++byte) {
            char *tag = store.data() + byte * stride;
            if (byte > 0)
                std::memcpy(tag, store.data(), headLength);
            put(put(tag + headLength, names[byte]), bildende);
        }
    }

    void clear()
    {
        std::string().swap(ordner);
        ready = false;
    }
};

TagTable tagTable;

template <std::size_t Block>
[[gnu::always_inline]] inline char *putTagBlocks(char *out, std::string_view text,
                                                 const char *store, std::size_t fixedPart,
                                                 const unsigned char *nameLengths)
{
    for (char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        std::memcpy(out, store + byte * Block, Block);
        out += fixedPart + nameLengths[byte];
    }
    return out;
}

// Writes the image tags of the text. With block copies, each may run up to a stride
// past its tag, so the line needs that much slack at its end. Wider vector moves make
// the block copies cheaper; the clones sit here rather than on the block loops, which
// are templates and are inlined into each clone.
// Function clones need an ELF loader's indirect functions, so other targets get the one loop.
#if defined(__x86_64__) && defined(__ELF__) && (defined(__GNUC__) || defined(__clang__))
#define RUVO_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define RUVO_VECTOR_CLONES
#endif

RUVO_VECTOR_CLONES char *
putTags(char *out, std::string_view text, std::string_view ordner, std::string_view trenner)
{
    const char *store = tagTable.store.data();
    const std::size_t fixedPart = tagTable.fixedPart;
    const unsigned char *nameLengths = glyphNameTable().lengths.data();
    switch (tagTable.stride) {
    case 16:
        return putTagBlocks<16>(out, text, store, fixedPart, nameLengths);
    case 32:
        return putTagBlocks<32>(out, text, store, fixedPart, nameLengths);
    case 48:
        return putTagBlocks<48>(out, text, store, fixedPart, nameLengths);
    case 64:
        return putTagBlocks<64>(out, text, store, fixedPart, nameLengths);
    case 80:
        return putTagBlocks<80>(out, text, store, fixedPart, nameLengths);
    case 96:
        return putTagBlocks<96>(out, text, store, fixedPart, nameLengths);
    case 112:
        return putTagBlocks<112>(out, text, store, fixedPart, nameLengths);
    case 128:
        return putTagBlocks<128>(out, text, store, fixedPart, nameLengths);
    default:
        for (char character : text) {
            out = put(out, bildanfang);
            out = put(out, ordner);
            out = put(out, trenner);
            out = put(out, glyphName(character));
            out = put(out, bildende);
        }
        return out;
    }
}

std::string_view separatorAfter(std::string_view ordner)
{
    return ordner.empty() ? std::string_view() : trennzeichen;
}

void setPieces(std::string_view ordner)
{
    bildanfang = bildanfangText;
    bildende = ordner.empty() ? bildendeOhneOrdner : bildendeMitOrdner;
}

} // namespace

std::string_view glyphName(char character)
{
    return glyphNameTable().names[static_cast<unsigned char>(character)];
}

std::string pictureFileName(char character)
{
    std::string name(glyphName(character));
    name += bildEndung;
    return name;
}

std::string picturePath(std::string_view ordner, char character)
{
    std::string path(ordner);
    path += separatorAfter(ordner);
    path += pictureFileName(character);
    return path;
}

std::size_t pictureRowStart(std::string_view link)
{
    std::size_t start = absatz.size();
    if (!link.empty())
        start += linkAnfang.size() + link.size() + linkAnfangEnde.size();
    return start;
}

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
    const std::string_view trenner = separatorAfter(ordner);
    tagTable.prepare(ordner, trenner);

    // Room for the longest glyph name everywhere; the line is cut to its length after.
    std::size_t room =
        absatz.size() + text.size() * (bildanfang.size() + ordner.size() + trenner.size() +
                                       maxNameLength + bildende.size());
    if (!link.empty())
        room += linkAnfang.size() + link.size() + linkAnfangEnde.size() + linkEnde.size();
    room += tagTable.stride;
    if (zeile.size() < room)
        zeile.resize(room);

    char *const start = zeile.data();
    char *out = put(start, absatz);
    if (!link.empty()) {
        out = put(out, linkAnfang);
        out = put(out, link);
        out = put(out, linkAnfangEnde);
    }
    out = putTags(out, text, ordner, trenner);
    if (!link.empty())
        out = put(out, linkEnde);
    zeile.resize(std::size_t(out - start));
    return zeile;
}

void leeren()
{
    // Swapped with fresh strings rather than cleared, so that the memory of a long line
    // is given back too: clear() keeps a string's capacity.
    std::string().swap(zeile);
    std::string().swap(bildanfang);
    std::string().swap(bildende);
    tagTable.clear();
}
