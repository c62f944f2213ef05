// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The markup of the HTML line, the one place it is written down: the row's start (the
// paragraph and the link's opening tag), each character's image tag, and the row's end.
// setzen writes its line from these pieces, and every other line writer builds on them,
// adding its attributes before the tag's closing ">".
//
// All text is a byte string in code page 1252.

#include "composer/glyphname.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace linemarkup {

inline constexpr std::string_view paragraphOpen = "<p>";
inline constexpr std::string_view tagStartText = "<img src=\"";
// The endings begin with the picture's file ending, which the tags share with the files,
// and end with the tag's closing, before which other writers add their attributes.
inline constexpr std::string_view tagEndWithoutFolder = ".gif\">";
inline constexpr std::string_view tagEndWithFolder = ".gif\" border =\"0\">";
inline constexpr std::string_view tagClosing = ">";
inline constexpr std::string_view linkAnfang = "<a href=";
inline constexpr std::string_view linkAnfangEnde = ">";
inline constexpr std::string_view linkEnde = "</a>";

static_assert(tagEndWithoutFolder.ends_with(tagClosing) && tagEndWithFolder.ends_with(tagClosing));

} // namespace linemarkup

// The row's start for this link: the paragraph, and the link's opening tag where there is a
// link. A writer whose paragraph needs attributes of its own gives its opening tag.
std::string rowStart(std::string_view link, std::string_view paragraph = linemarkup::paragraphOpen);
// Where the row of pictures begins in a line composed with this link: rowStart's length.
std::size_t pictureRowStart(std::string_view link);
// The row's end: the link's closing tag, or nothing.
std::string_view rowEnd(std::string_view link);

// What every image tag of a line with this folder starts with, up to the glyph name: with
// `encodedAddresses` the folder as encodedFolder writes it.
std::string tagHead(std::string_view folder, bool encodedAddresses = false);
// The glyph name in a tag: as it is, or encoded as encodedGlyphName writes it.
std::string tagName(char character, bool encodedAddresses = false);
// What every image tag ends with after the glyph name, its closing ">" last.
std::string_view tagEnd(std::string_view folder);

// The image tag of every byte value at one stride, each its head, its glyph name and its
// end: what setzen and the piece composer copy block by block.
struct TagBlocks
{
    // Tags are kept at a fixed stride, a multiple of this, so that the copy loop can move
    // whole blocks of a size known at compile time. Longer tags (a folder of about a
    // hundred characters) are written piece by piece instead.
    static constexpr std::size_t granule = 16;
    static constexpr std::size_t maxBlock = 128;

    std::size_t stride = 0; // 0 when the tags are too long for block copies
    std::array<unsigned char, 256> lengths{};
    std::array<char, 256 * maxBlock> store{};

    // `names` by byte, as glyphNames() has them or in another form of the same bytes.
    void build(std::string_view head, const std::array<std::string, 256> &names,
               std::string_view end);
};

// A length rounded up to whole granules of TagBlocks, or 0 where that is more than a block
// can be.
std::size_t blockSize(std::size_t length);

// The pieces of the lines with one folder and link, each tag made once.
class LineTags
{
public:
    // `format`: what the folder's pictures are, which their addresses end with.
    LineTags(std::string_view folder, std::string_view link, bool encodedAddresses = false,
             PictureFormat format = PictureFormat::gif);

    std::string_view rowStart() const { return m_start; }
    std::string_view rowEnd() const { return m_end; }
    // The character's image tag, as setzen writes it.
    std::string_view tag(char character) const
    {
        return m_tags[static_cast<unsigned char>(character)];
    }
    // The same up to its closing ">", where a writer adds its own attributes.
    std::string_view openTag(char character) const
    {
        const std::string_view whole = tag(character);
        return whole.substr(0, whole.size() - linemarkup::tagClosing.size());
    }

private:
    std::string m_start;
    std::string m_end;
    std::array<std::string, 256> m_tags;
};
