// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Standard output, buffered: lines are gathered and written in large pieces.

#include "composer/setzen.h"

#include <QStringView>

#include <memory>
#include <span>
#include <string_view>

class Output
{
public:
    enum class Encoding
    {
        Utf8,
        Cp1252
    };

    Output(int fd, Encoding encoding);
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;

    // A line in code page 1252, and a line break, in the output's encoding.
    void writeLine(std::string_view line);
    // A piece of a line in code page 1252, or in the output's encoding already, with no
    // line break: for a line written as it is made, never held whole.
    void writePart(std::string_view piece);
    void writeEncodedPart(std::string_view piece) { append(piece); }
    // Large enough that few writes are made, each of which costs about as much as composing
    // twenty kilobytes; small enough to stay in the second-level cache.
    static constexpr std::size_t bufferSize = 512 * 1024;
    // How much a writer may ask `room` for at once, whatever else it holds.
    static constexpr std::size_t roomAlways = 64 * 1024;
    static_assert(roomAlways <= bufferSize);
    // A line in the output's encoding already, and a line break.
    void writeEncodedLine(std::string_view line);
    const ByteForms &forms() const;
    // Room for `size` bytes in the output's encoding straight in the buffer, which is
    // written out first where needed; nullptr when the buffer can never hold that many.
    // `wrote` then counts the bytes put there.
    char *room(std::size_t size)
    {
        if (size > bufferSize)
            return nullptr;
        if (size > bufferSize - m_used)
            flush();
        return m_buffer.get() + m_used;
    }
    void wrote(std::size_t size) { m_used += size; }
    // The buffer's free room, never empty: written out first when it is full. `wrote`
    // then counts the bytes put there.
    std::span<char> freeRoom();
    // A line of Unicode text, and a line break, in the output's encoding.
    void writeLine(QStringView line);
    // The program's own texts, such as its help, which are for reading on a terminal.
    void writeUtf8(QStringView text);

    // Throws a Failure when the output cannot take the bytes; they are dropped then, so
    // that a second flush on the way out does not try again.
    void flush();

private:
    void append(std::string_view bytes);

    int m_fd;
    Encoding m_encoding;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
};
