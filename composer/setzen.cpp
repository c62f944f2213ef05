// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "composer/setzen.h"

#include "composer/blockcopy.h"
#include "composer/linetags.h"
#include "freshpages/freshpages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

namespace {

// The composition's working state, which only the composer writes.
std::string heldLine;
std::string heldTagStart;
std::string heldTagEnd;

} // namespace

const std::string &zeile = heldLine;
const std::string &bildanfang = heldTagStart;
const std::string &bildende = heldTagEnd;

namespace {

using namespace linemarkup;

char *put(char *out, std::string_view piece)
{
    // An empty view may have no data at all, which memcpy must not be given.
    if (!piece.empty())
        std::memcpy(out, piece.data(), piece.size());
    return out + piece.size();
}

constexpr std::size_t maxNameLength = 7; // "aumlcap"

// The image tags of setzen for the last folder. A user mostly keeps the folder and changes
// the text, so the tags are made again only when the folder changes.
struct FolderTags
{
    std::string folder;
    bool ready = false;
    TagBlocks blocks;

    void prepare(std::string_view newFolder, std::string_view separator)
    {
        if (ready && newFolder == folder)
            return;
        folder = newFolder;
        ready = true;
        const std::string head = std::string(heldTagStart) + folder + std::string(separator);
        blocks.build(head, glyphNames(), heldTagEnd);
    }

    void clear()
    {
        std::string().swap(folder);
        ready = false;
    }
};

FolderTags tagTable;

// Writes the image tags of the text: for each character its block of the table, then on
// by that tag's length. Each block may run up to a stride past its tag, so the line needs
// that much slack at its end. Wider vector moves make the block copies cheaper; the clones
// sit on the switch rather than on the block loops, which are templates and are inlined
// into each clone.
template <std::size_t Block>
[[gnu::always_inline]] inline char *putFormedBlocks(char *out, std::string_view text,
                                                    const char *store, std::size_t stride,
                                                    const unsigned char *lengths)
{
    for (char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        blockcopy::copy<Block>(out, store + byte * (Block == 0 ? stride : Block), stride);
        out += lengths[byte];
    }
    return out;
}

RUVO_VECTOR_CLONES char *putFormedTags(char *out, std::string_view text, const char *store,
                                       std::size_t stride, const unsigned char *lengths)
{
    return blockcopy::withBlock<16, 32, 48, 64, 80, 96, 112, 128>(
        stride, [&](auto block) __attribute__((always_inline)) {
            return putFormedBlocks<decltype(block)::value>(out, text, store, stride, lengths);
        });
}

char *putTags(char *out, std::string_view text, std::string_view folder, std::string_view separator)
{
    const TagBlocks &tags = tagTable.blocks;
    if (tags.stride != 0)
        return putFormedTags(out, text, tags.store.data(), tags.stride, tags.lengths.data());
    for (char character : text) {
        out = put(out, heldTagStart);
        out = put(out, folder);
        out = put(out, separator);
        out = put(out, glyphName(character));
        out = put(out, heldTagEnd);
    }
    return out;
}

// The markup pieces and the tags for a composition with this folder, all of
// vorbereiten but the line.
void preparePieces(std::string_view folder)
{
    heldTagStart = tagStartText;
    heldTagEnd = tagEnd(folder);
    tagTable.prepare(folder, separatorAfter(folder));
}

} // namespace

void vorbereiten(std::string_view folder)
{
    heldLine = paragraphOpen;
    preparePieces(folder);
}

const std::string &setzen(std::string_view folder, std::string_view link, std::string_view text)
{
    // This is vorbereiten, but writing "<p>" over the front of `zeile` instead of
    // shrinking it: the old line's bytes are overwritten anyway, and keeping them
    // spares zero-filling a long line again on every composition.
    preparePieces(folder);
    const std::string_view separator = separatorAfter(folder);

    // Room for the longest glyph name everywhere; the line is cut to its length after.
    std::size_t room =
        paragraphOpen.size() + text.size() * (heldTagStart.size() + folder.size() +
                                              separator.size() + maxNameLength + heldTagEnd.size());
    if (!link.empty())
        room += linkAnfang.size() + link.size() + linkAnfangEnde.size() + linkEnde.size();
    room += tagTable.blocks.stride;
    if (heldLine.size() < room) {
        // A line longer than any before is written to fresh memory; taking its pages in
        // one go is much faster than faulting them in one by one.
        if (room > heldLine.capacity()) {
            heldLine.reserve(room);
            freshpages::prepareForWriting(heldLine.data() + heldLine.size(),
                                          room - heldLine.size());
        }
        heldLine.resize(room);
    }

    char *const start = heldLine.data();
    char *out = put(start, paragraphOpen);
    if (!link.empty()) {
        out = put(out, linkAnfang);
        out = put(out, link);
        out = put(out, linkAnfangEnde);
    }
    out = putTags(out, text, folder, separator);
    if (!link.empty())
        out = put(out, linkEnde);
    heldLine.resize(std::size_t(out - start));
    return heldLine;
}

void leeren()
{
    // Swapped with fresh strings rather than cleared, so that the memory of a long line
    // is given back too: clear() keeps a string's capacity.
    std::string().swap(heldLine);
    std::string().swap(heldTagStart);
    std::string().swap(heldTagEnd);
    tagTable.clear();
}

namespace {

template <std::size_t Block>
[[gnu::always_inline]] inline char *
putJoinedBlocks(char *out, std::string_view text, const std::uint64_t *names,
                const unsigned char *nameLengths, const char *jointBytes, std::size_t jointLength)
{
    // Held in registers: stores to the line cannot change a copy of its own.
    std::array<char, Block> joint;
    std::memcpy(joint.data(), jointBytes, Block);
    for (char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        std::memcpy(out, &names[byte], sizeof names[byte]);
        out += nameLengths[byte];
        std::memcpy(out, joint.data(), Block);
        out += jointLength;
    }
    return out;
}

// Each glyph name and the joint after it, a word and a block each, which may run past
// their bytes; the line's end needs that much slack.
RUVO_256_BIT_CLONES char *putJoinedNames(char *out, std::string_view text,
                                         const std::uint64_t *names,
                                         const unsigned char *nameLengths, const char *joint,
                                         std::size_t block, std::size_t jointLength)
{
    return blockcopy::withBlock<16, 32, 48, 64, 80, 96, 112, 128>(
        block, [&](auto size) __attribute__((always_inline)) {
            // The blocks are never of another size.
            constexpr std::size_t given = decltype(size)::value;
            return putJoinedBlocks < given == 0
                       ? TagBlocks::maxBlock
                       : given > (out, text, names, nameLengths, joint, jointLength);
        });
}

} // namespace

const ByteForms &sameBytes()
{
    static const ByteForms forms = [] {
        static std::array<char, 256> bytes;
        ByteForms made;
        for (int byte = 0; byte < 256; ++byte) {
            bytes[byte] = char(byte);
            made[byte] = std::string_view(&bytes[byte], 1);
        }
        return made;
    }();
    return forms;
}

// The composer's tables for its forms, folder and link, and where it stands in a line.
struct PieceComposer::Tables
{
    enum class Stage
    {
        Opening,
        Tags,
        Closing,
        Done
    };

    explicit Tables(const ByteForms &forms) : m_forms(forms) {}

    void prepareTags(std::string_view folder);
    std::string encoded(std::string_view bytes) const;
    // Copies the pieces in turn as far as there is room, and keeps the rest for later.
    char *putPieces(char *out, char *end, std::span<const std::string_view> pieces);

    const ByteForms &m_forms;
    std::array<std::string, 256> m_names; // the glyph names in their forms
    std::string m_folder;                 // the folder the tags are made for
    bool m_tagsReady = false;
    bool m_encodedAddresses = false; // the folder's part of each address encoded too
    std::string m_tagHead;           // "<img src=\"", the folder and "/", in their forms
    std::string m_tagEnd;
    TagBlocks m_tags;

    // For whole lines: between two glyph names stands the end of one tag and the head of
    // the next, the same every time, which is written as one block; the names as words.
    static constexpr std::size_t nameBlock = sizeof(std::uint64_t);
    std::array<std::uint64_t, 256> m_nameWords{};
    std::array<unsigned char, 256> m_nameLengths{};
    std::array<char, TagBlocks::maxBlock> m_joint{};
    std::size_t m_jointBlock = 0; // 0 when the names or the joint are too long for blocks

    std::string m_link; // the link the opening and closing are made for
    bool m_linkReady = false;
    std::string m_opening;
    std::string m_closing;
    std::string_view m_openingView;
    std::string_view m_closingView;
    std::string_view m_text;
    Stage m_stage = Stage::Done;
    std::array<std::string_view, 3> m_pending;
    std::size_t m_pendingCount = 0;
};

PieceComposer::PieceComposer(const ByteForms &forms, bool encodedAddresses)
    : d(std::make_unique<Tables>(forms))
{
    d->m_encodedAddresses = encodedAddresses;
    for (int byte = 0; byte < 256; ++byte) {
        d->m_names[byte] = d->encoded(tagName(char(byte), encodedAddresses));
    }
}

PieceComposer::~PieceComposer() = default;

std::size_t PieceComposer::wholeRoom(std::size_t textSize) const
{
    if (d->m_jointBlock == 0)
        return 0;
    return d->m_opening.size() + d->m_tagHead.size() +
           textSize * (Tables::nameBlock + d->m_jointBlock) + d->m_tagEnd.size() +
           d->m_closing.size();
}

bool PieceComposer::finished() const
{
    return d->m_stage == Tables::Stage::Done && d->m_pendingCount == 0;
}

std::string PieceComposer::Tables::encoded(std::string_view bytes) const
{
    std::string result;
    result.reserve(bytes.size());
    for (char byte : bytes)
        result += m_forms[static_cast<unsigned char>(byte)];
    return result;
}

void PieceComposer::Tables::prepareTags(std::string_view folder)
{
    if (m_tagsReady && folder == m_folder)
        return;
    m_folder = folder;
    m_tagsReady = true;
    m_tagHead = encoded(tagHead(folder, m_encodedAddresses));
    m_tagEnd = encoded(tagEnd(folder));

    const std::size_t jointLength = m_tagEnd.size() + m_tagHead.size();
    m_jointBlock = blockSize(jointLength);
    for (const std::string &name : m_names) {
        if (name.size() >= nameBlock)
            m_jointBlock = 0;
    }
    if (m_jointBlock > 0) {
        ::put(::put(m_joint.data(), m_tagEnd), m_tagHead);
        for (int byte = 0; byte < 256; ++byte) {
            std::memcpy(&m_nameWords[byte], m_names[byte].data(), m_names[byte].size());
            m_nameLengths[byte] = static_cast<unsigned char>(m_names[byte].size());
        }
    }
    m_tags.build(m_tagHead, m_names, m_tagEnd);
}

void PieceComposer::begin(std::string_view folder, std::string_view link, std::string_view text)
{
    prepare(folder, link);
    d->m_text = text;
    d->m_stage = Tables::Stage::Opening;
    d->m_pendingCount = 0;
}

std::size_t PieceComposer::writeWhole(char *const out, std::string_view text) const
{
    char *at = ::put(out, d->m_opening);
    if (!text.empty()) {
        at = ::put(at, d->m_tagHead);
        at = putJoinedNames(at, text, d->m_nameWords.data(), d->m_nameLengths.data(),
                            d->m_joint.data(), d->m_jointBlock,
                            d->m_tagEnd.size() + d->m_tagHead.size());
        // The last joint's head has no name after it: its end closes the last tag.
        at -= d->m_tagHead.size();
    }
    at = ::put(at, d->m_closing);
    return std::size_t(at - out);
}

void PieceComposer::prepare(std::string_view folder, std::string_view link)
{
    d->prepareTags(folder);
    // Like the folder, the link mostly stays from line to line.
    if (!d->m_linkReady || link != d->m_link) {
        d->m_link = link;
        d->m_linkReady = true;
        d->m_opening = d->encoded(rowStart(link));
        d->m_closing = d->encoded(rowEnd(link));
    }
    d->m_openingView = d->m_opening;
    d->m_closingView = d->m_closing;
}

char *PieceComposer::Tables::putPieces(char *out, char *end,
                                       std::span<const std::string_view> pieces)
{
    // The pieces are views of the composer's own strings or of the line's texts, so
    // the rest of them can wait in m_pending until the next call.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::size_t taken = std::min(pieces[i].size(), std::size_t(end - out));
        out = ::put(out, pieces[i].substr(0, taken));
        if (taken < pieces[i].size()) {
            m_pendingCount = 0;
            m_pending[m_pendingCount++] = pieces[i].substr(taken);
            for (++i; i < pieces.size(); ++i)
                m_pending[m_pendingCount++] = pieces[i];
            return out;
        }
    }
    return out;
}

std::size_t PieceComposer::next(char *const out, std::size_t room)
{
    char *at = out;
    char *const end = out + room;
    if (d->m_pendingCount > 0) {
        const std::array<std::string_view, 3> waiting = d->m_pending;
        const std::size_t count = d->m_pendingCount;
        d->m_pendingCount = 0;
        at = d->putPieces(at, end, std::span(waiting.data(), count));
        if (d->m_pendingCount > 0)
            return std::size_t(at - out);
    }

    // Mostly the whole line fits, with the slack of its block copies: then in one go.
    if (d->m_stage == Tables::Stage::Opening && d->m_tags.stride > 0 &&
        d->m_opening.size() + d->m_text.size() * d->m_tags.stride + d->m_closing.size() <= room) {
        at = ::put(at, d->m_opening);
        at = putFormedTags(at, d->m_text, d->m_tags.store.data(), d->m_tags.stride,
                           d->m_tags.lengths.data());
        at = ::put(at, d->m_closing);
        d->m_text = {};
        d->m_stage = Tables::Stage::Done;
        return std::size_t(at - out);
    }

    switch (d->m_stage) {
    case Tables::Stage::Opening:
        at = d->putPieces(at, end, std::span(&d->m_openingView, 1));
        d->m_stage = Tables::Stage::Tags;
        if (d->m_pendingCount > 0)
            return std::size_t(at - out);
        [[fallthrough]];
    case Tables::Stage::Tags:
        if (d->m_tags.stride > 0) {
            // As many tags as surely fit with their block copies, then one at a time.
            // Mostly the whole rest fits, and the division is left out.
            while (!d->m_text.empty()) {
                const std::size_t left = std::size_t(end - at);
                std::size_t fit = d->m_text.size();
                if (fit * d->m_tags.stride > left)
                    fit = left / d->m_tags.stride;
                if (fit == 0)
                    break;
                at = putFormedTags(at, d->m_text.substr(0, fit), d->m_tags.store.data(),
                                   d->m_tags.stride, d->m_tags.lengths.data());
                d->m_text.remove_prefix(fit);
            }
        }
        while (!d->m_text.empty() && at != end) {
            const auto byte = static_cast<unsigned char>(d->m_text.front());
            d->m_text.remove_prefix(1);
            const std::string_view tag[] = {d->m_tagHead, d->m_names[byte], d->m_tagEnd};
            at = d->putPieces(at, end, tag);
            if (d->m_pendingCount > 0)
                return std::size_t(at - out);
        }
        if (!d->m_text.empty())
            return std::size_t(at - out);
        d->m_stage = Tables::Stage::Closing;
        [[fallthrough]];
    case Tables::Stage::Closing:
        at = d->putPieces(at, end, std::span(&d->m_closingView, 1));
        d->m_stage = Tables::Stage::Done;
        [[fallthrough]];
    case Tables::Stage::Done:
        break;
    }
    return std::size_t(at - out);
}
