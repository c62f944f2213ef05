// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "composer/linetags.h"

#include "composer/glyphname.h"
#include "composer/webpicture.h"

#include <algorithm>
#include <cstring>

using namespace linemarkup;

// Builds the text pieces of an HTML line of picture tags: what opens and closes a row, and for
// each of the 256 bytes a tag made of head, glyph name and end. LineTags keeps the tags as
// strings, while TagBlocks lays them out at equal distances for copying as blocks. Both tag ends
// must open with pictureEnding, because LineTags cuts off that many characters and puts the ending
// of the folder's format there.
static_assert(tagEndWithoutFolder.starts_with(pictureEnding) &&
              tagEndWithFolder.starts_with(pictureEnding));

std::string rowStart(std::string_view link, std::string_view paragraph)
{
    std::string start(paragraph);
    if (!link.empty()) {
        start += linkAnfang;
        start += link;
        start += linkAnfangEnde;
    }
    return start;
}

// Counts the row start without building it, so it must add up the same pieces as rowStart() does
// for paragraphOpen.
std::size_t pictureRowStart(std::string_view link)
{
    std::size_t start = paragraphOpen.size();
    if (!link.empty())
        start += linkAnfang.size() + link.size() + linkAnfangEnde.size();
    return start;
}

std::string_view rowEnd(std::string_view link)
{
    return link.empty() ? std::string_view() : linkEnde;
}

std::string tagHead(std::string_view folder, bool encodedAddresses)
{
    std::string head(tagStartText);
    head += encodedAddresses ? encodedFolder(folder) : std::string(folder);
    // The separator depends on the plain folder: an empty one adds no "/", which would turn a
    // relative address into one from the server's root.
    head += separatorAfter(folder);
    return head;
}

std::string tagName(char character, bool encodedAddresses)
{
    return encodedAddresses ? encodedGlyphName(character) : std::string(glyphName(character));
}

std::string_view tagEnd(std::string_view folder)
{
    return folder.empty() ? tagEndWithoutFolder : tagEndWithFolder;
}

// Rounds up to a multiple of the granule; with a granule of 32, 33 bytes would take 64. A result
// of 0 means too long for a block.
std::size_t blockSize(std::size_t length)
{
    const std::size_t size =
        (length + TagBlocks::granule - 1) / TagBlocks::granule * TagBlocks::granule;
    return size > TagBlocks::maxBlock ? 0 : size;
}

namespace {

char *put(char *out, std::string_view piece)
{
    // An empty view may have no data at all, which memcpy must not be given.
    if (!piece.empty())
        std::memcpy(out, piece.data(), piece.size());
    return out + piece.size();
}

} // namespace

void TagBlocks::build(std::string_view head, const std::array<std::string, 256> &names,
                      std::string_view end)
{
    std::size_t longest = 0;
    for (const std::string &name : names)
        longest = std::max(longest, name.size());
    // Sized for the longest name, so every tag fits its block.
    stride = blockSize(head.size() + longest + end.size());
    // Store and lengths stay untouched here, so a stride of 0 must be checked before they are
    // read.
    if (stride == 0)
        return;
    for (int byte = 0; byte < 256; ++byte) {
        const std::string_view name = names[byte];
        // Each put() returns the end of its piece, where the next one starts; the rest of the
        // block is not written.
        put(put(put(store.data() + byte * stride, head), name), end);
        lengths[byte] = static_cast<unsigned char>(head.size() + name.size() + end.size());
    }
}

LineTags::LineTags(std::string_view folder, std::string_view link, bool encodedAddresses,
                   PictureFormat format)
    : m_start(::rowStart(link)), m_end(::rowEnd(link))
{
    const std::string head = tagHead(folder, encodedAddresses);
    // The end begins with the picture's file ending, as the folder's pictures have it.
    const std::string end = inFormat(std::string(pictureEnding), format) +
                            std::string(tagEnd(folder).substr(pictureEnding.size()));
    for (int byte = 0; byte < 256; ++byte)
        m_tags[byte] = head + tagName(char(byte), encodedAddresses) + end;
}
