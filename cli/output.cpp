// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/output.h"

#include "cli/programname.h"
#include "clibase/failure.h"
#include "codepage/codepage.h"
#include "platform/platform.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <cstring>

// Gathers output in one buffer of fixed size and writes it to the descriptor when room runs out or
// flush is called. Text in code page 1252 or Unicode is brought into the output's encoding on the
// way in, while encoded bytes are appended as they are or put straight into the buffer through
// room or freeRoom, followed by wrote. All these paths share m_used, the count of filled bytes. No
// destructor flushes, so the last lines need a call of flush.
Output::Output(int fd, Encoding encoding)
    : m_fd(fd), m_encoding(encoding), m_buffer(std::make_unique<char[]>(bufferSize))
{
}

void Output::writeLine(std::string_view line)
{
    writePart(line);
    append("\n");
}

void Output::writePart(std::string_view line)
{
    if (m_encoding == Encoding::Cp1252) {
        append(line);
    } else {
        // In slices, so that a line of any length needs no copy of its own.
        while (!line.empty()) {
            // Counts each character at its greatest length, so that the slice fits whatever it
            // holds. Were that 3 bytes, 10 free ones would take 3 characters. At 0 the buffer is
            // flushed though a few bytes may still be free.
            const std::size_t room = (bufferSize - m_used) / codepage::maxUtf8BytesPerByte;
            if (room == 0) {
                flush();
                continue;
            }
            const std::string_view slice = line.substr(0, room);
            char *const start = m_buffer.get() + m_used;
            m_used += std::size_t(codepage::toUtf8(slice, start) - start);
            line.remove_prefix(slice.size());
        }
    }
}

void Output::writeEncodedLine(std::string_view line)
{
    append(line);
    append("\n");
}

const ByteForms &Output::forms() const
{
    // Has to match m_encoding, since what is composed from these forms enters the buffer
    // unconverted.
    return m_encoding == Encoding::Cp1252 ? sameBytes() : codepage::utf8Forms();
}

std::span<char> Output::freeRoom()
{
    if (m_used == bufferSize)
        flush();
    return {m_buffer.get() + m_used, bufferSize - m_used};
}

void Output::writeLine(QStringView line)
{
    if (m_encoding == Encoding::Cp1252) {
        append(codepage::fromUnicode(line));
    } else {
        const QByteArray bytes = line.toUtf8();
        append(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    }
    append("\n");
}

void Output::writeUtf8(QStringView text)
{
    const QByteArray bytes = text.toUtf8();
    append(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

void Output::append(std::string_view bytes)
{
    while (!bytes.empty()) {
        // A full buffer is written only once more bytes come, so filling it exactly causes no
        // write yet.
        if (m_used == bufferSize)
            flush();
        const std::size_t taken = std::min(bytes.size(), bufferSize - m_used);
        std::memcpy(m_buffer.get() + m_used, bytes.data(), taken);
        m_used += taken;
        bytes.remove_prefix(taken);
    }
}

void Output::flush()
{
    const char *pending = m_buffer.get();
    std::size_t left = m_used;
    m_used = 0;
    while (left > 0) {
        // One call may take only part: of 100 bytes with 60 written, the next round offers the
        // other 40.
        const long written = platform::writeSome(m_fd, pending, left);
        if (written >= 0) {
            pending += written;
            left -= std::size_t(written);
        } else {
            throw Failure{exitReadWriteError,
                          QStringLiteral("%1: Die Ausgabe lässt sich nicht schreiben: %2.\n")
                              .arg(QString::fromLatin1(programName), systemErrorText(errno))};
        }
    }
}
