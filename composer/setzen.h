// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The line composer: turns a character folder, an optional link and a line of text
// into one line of HTML that shows the text as a row of GIF images, one per character.
//
// All text is a byte string in code page 1252; every byte is one character, and each
// of the 256 byte values is a valid character.

#include "composer/glyphname.h"
#include "composer/linetags.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// The interface: what the window, the command-line tools and the tests build on.

// Composes the HTML line and leaves it in `zeile`. Never fails, whatever the input.
// The result is `zeile` itself, valid until the next composition, so that a long
// line is not copied once more on its way out.
const std::string &setzen(std::string_view folder, std::string_view link, std::string_view text);

// Empties the markup pieces, as the program does when it ends.
void leeren();

// How each of the 256 bytes goes out: its UTF-8 form, say, or the byte itself.
using ByteForms = std::array<std::string_view, 256>;

// Every byte as itself: the line in code page 1252, as setzen has it.
const ByteForms &sameBytes();

// The line of setzen with each of its bytes written in its form, in pieces of whatever size
// the caller has room for, so that a line of any length needs no room of its own and no
// second pass turns it into another encoding.
class PieceComposer
{
public:
    // `forms` must outlive the composer. `encodedAddresses`: each picture's address as
    // encodedPicturePath writes it, instead of the line's own.
    explicit PieceComposer(const ByteForms &forms, bool encodedAddresses = false);
    ~PieceComposer();
    PieceComposer(const PieceComposer &) = delete;
    PieceComposer &operator=(const PieceComposer &) = delete;

    // Starts the line of setzen(folder, link, text). The text must stay as it is until the
    // line is written; the folder and the link are taken over.
    void begin(std::string_view folder, std::string_view link, std::string_view text);

    // Makes the tags and the link's pieces for lines with this folder and link, as begin does.
    void prepare(std::string_view folder, std::string_view link);

    // For a stream of lines that share the folder and the link of the last prepare or begin:
    // the room that writeWhole needs for a text of `textSize` bytes, or 0 when such a line
    // is only written in pieces; and the whole line, written in one go, with its length.
    std::size_t wholeRoom(std::size_t textSize) const;
    std::size_t writeWhole(char *out, std::string_view text) const;

    // Writes the next bytes of the line to `out`, at most `room` of them, and returns how
    // many; fewer than `room` only at the line's end.
    std::size_t next(char *out, std::size_t room);

    bool finished() const;

private:
    struct Tables;
    std::unique_ptr<Tables> d;
};

// The composition's working state: the markup pieces of the last composition, empty
// until the first one. Only the composer writes them; readers take them as they are.
extern const std::string &zeile;      // the HTML line
extern const std::string &bildanfang; // opens every image tag
extern const std::string &bildende;   // closes every image tag

// Sets the markup pieces afresh for a composition with the given folder.
void vorbereiten(std::string_view folder);
