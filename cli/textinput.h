// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Texts from the command line and from standard input, on their way to the composer:
// UTF-8 in, code page 1252 out, and a clear message for a character that cannot be set.

#include <QString>
#include <QStringList>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The bytes that the composer works on. Throws a Failure that names the first character
// that cannot be set, and its column after `where` ("Text-Argument 2", "--ordner").
std::string argumentToComposer(QStringView argument, const QString &where);

// The same for line `lineNumber` of standard input, which may hold NUL bytes as characters.
// The bytes are valid until the next call. A long line is decoded in place, since the bytes
// are never more than the UTF-8 that held them.
std::string_view inputLineToComposer(std::span<char> line, long long lineNumber);

// Standard input, a line at a time, however long a line is.
class LineReader
{
public:
    // `beforeWaiting` runs before every read that may have to wait for more input, so that
    // a program at the other end of a pipe gets its answer before it sends the next line.
    LineReader(int fd, std::function<void()> beforeWaiting);

    // The next line without its line end (LF or CR LF), valid until the next call; nothing
    // at the end of input. A last line without a line end is a line too. The bytes are the
    // reader's own, for the caller to change in place.
    std::optional<std::span<char>> next();

    long long lineNumber() const { return m_lineNumber; }

private:
    void readMore();

    int m_fd;
    std::function<void()> m_beforeWaiting;
    struct Free
    {
        void operator()(char *bytes) const { std::free(bytes); }
    };
    std::unique_ptr<char[], Free> m_buffer;
    std::size_t m_capacity = 0;
    std::size_t m_begin = 0;   // start of the line being read
    std::size_t m_scanned = 0; // searched for a line end up to here
    std::size_t m_end = 0;     // end of the bytes read
    bool m_atEnd = false;
    long long m_lineNumber = 0;
};
