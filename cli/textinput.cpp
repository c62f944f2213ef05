// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/textinput.h"

#include "cli/programname.h"
#include "clibase/arguments.h"
#include "clibase/failure.h"
#include "codepage/codepage.h"

#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr std::size_t readSize = 64 * 1024;
constexpr std::size_t apartSize = 64 * 1024;
constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

const QString badUtf8 = QStringLiteral("kein gültiges UTF-8.");
const QString lineBreak = QStringLiteral("ein Zeilenumbruch; jede Zeile ist ein eigener Text.");
// In an option's value (--link, --ordner), where no line is a text of its own.
const QString lineBreakInValue =
    QStringLiteral("ein Zeilenumbruch, der die eine HTML-Zeile in zwei teilte.");
const QString controlCharacter =
    QStringLiteral(" ist ein Steuerzeichen: es hat kein Bild und stünde unsichtbar in der Zeile.");

// The control characters a text may not hold: they have no picture, and would stand in the
// line as they are. A tab is a character of its own, which the check names; line breaks
// have a message of their own.
bool isRefusedControl(char16_t character)
{
    return (character < 0x20 && character != u'\t' && character != u'\n' && character != u'\r') ||
           character == 0x7F;
}

// Those the decoder stops at; DEL it copies with the printable ASCII around it.
std::string refusedControls()
{
    std::string controls = "\r\n";
    for (char16_t character = 0; character < 0x20; ++character) {
        if (isRefusedControl(character))
            controls += char(character);
    }
    return controls;
}

// `charactersBefore` counts the characters of the line in front of `text`.
[[noreturn]] void refuse(const QString &where, QStringView text, qsizetype index,
                         const QString &problem, qsizetype charactersBefore = 0)
{
    throw Failure{exitBadCharacter,
                  QStringLiteral("%1: %2, Spalte %3: %4\n")
                      .arg(QString::fromLatin1(programName), where,
                           QString::number(charactersBefore + characterColumn(text, index)),
                           problem)};
}

// `where` is made only when it is needed, since standard input has many lines.
template <typename Where>
void checkSettable(QStringView text, const Where &where, bool nulIsBadUtf8,
                   qsizetype charactersBefore = 0, const QString &breakProblem = lineBreak)
{
    const qsizetype unrepresentable = codepage::firstUnrepresentable(text);
    const QStringView before = unrepresentable < 0 ? text : text.first(unrepresentable);
    for (qsizetype i = 0; i < before.size(); ++i) {
        const QChar character = before[i];
        // A line break would split the one HTML line of a text in two.
        if (character == u'\n' || character == u'\r')
            refuse(where(), text, i, breakProblem, charactersBefore);
        if (nulIsBadUtf8 && character == u'\0')
            refuse(where(), text, i, badUtf8, charactersBefore);
        if (isRefusedControl(character.unicode()))
            refuse(where(), text, i, characterName(text, i) + controlCharacter, charactersBefore);
    }
    if (unrepresentable >= 0) {
        refuse(where(), text, unrepresentable,
               characterName(text, unrepresentable) +
                   QStringLiteral(" gibt es in Codepage 1252 nicht."),
               charactersBefore);
    }
}

// Where the first bytes that are not UTF-8 stand in the decoded text. Marking decodes
// them to NUL instead of U+FFFD, one character for each bad sequence, so the two texts
// align; a U+FFFD of the input itself stays U+FFFD. Marking keeps a sequence cut off at
// the end for more input, so when nothing is marked, that is where the fault is.
qsizetype firstBadUtf8(QByteArrayView bytes, QStringView decoded)
{
    QStringDecoder marking(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom |
                               QStringConverter::Flag::ConvertInvalidToNull);
    const QString marked = marking.decode(bytes);
    for (qsizetype i = 0; i < std::min(marked.size(), decoded.size()); ++i) {
        if (marked[i] == u'\0' && decoded[i] == QChar::ReplacementCharacter)
            return i;
    }
    return std::min(marked.size(), decoded.size() - 1);
}

bool inputWaiting(int fd)
{
    pollfd request{fd, POLLIN, 0};
    return ::poll(&request, 1, 0) > 0;
}

} // namespace

std::string argumentToComposer(QStringView argument, const QString &where)
{
    checkSettable(
        argument, [&where] { return where; }, true, 0,
        where.startsWith(QStringLiteral("--")) ? lineBreakInValue : lineBreak);
    return codepage::fromUnicode(argument);
}

std::string_view inputLineToComposer(std::span<char> line, long long lineNumber)
{
    // A line break cannot stand in one HTML line, nor a control character.
    static const codepage::Utf8Decoder decoder(refusedControls());
    // A line of common length decodes into a buffer apart, where the decoder can store
    // whole chunks; a longer one in place, so that it is not held twice.
    static const std::unique_ptr<char[]> apart(new char[apartSize]);
    char *const out = line.size() <= apartSize ? apart.get() : line.data();
    const std::string_view bytes(line.data(), line.size());
    const codepage::Utf8Decoder::Stop stop = decoder.decode(bytes, out);
    const auto where = [lineNumber] { return QStringLiteral("Eingabezeile %1").arg(lineNumber); };
    if (const void *del = std::memchr(out, 0x7F, stop.written)) {
        // One byte a character in code page 1252: its place is its column.
        const auto column = qsizetype(static_cast<const char *>(del) - out);
        refuse(where(), u"\x7F", 0, QStringLiteral("U+007F") + controlCharacter, column);
    }
    if (stop.read == bytes.size())
        return std::string_view(out, stop.written);

    // The full converter words the fault. It starts at a character's first byte, and
    // one character takes at most four, so a few bytes from there tell all.
    constexpr std::size_t enoughBytes = 8;
    const std::string_view rest = bytes.substr(stop.read, enoughBytes);
    const QByteArrayView restBytes(rest.data(), qsizetype(rest.size()));
    QStringDecoder full(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                    QStringConverter::Flag::ConvertInitialBom);
    const QString text = full.decode(restBytes);
    const auto before = qsizetype(stop.written);
    if (full.hasError()) {
        // The message names the first fault, whichever kind it is.
        const qsizetype bad = firstBadUtf8(restBytes, text);
        checkSettable(QStringView(text).first(bad), where, false, before);
        refuse(where(), text, bad, badUtf8, before);
    }
    checkSettable(text, where, false, before);
    refuse(where(), text, 0, badUtf8, before);
}

LineReader::LineReader(int fd, std::function<void()> beforeWaiting)
    : m_fd(fd), m_beforeWaiting(std::move(beforeWaiting)),
      m_buffer(static_cast<char *>(std::malloc(readSize))), m_capacity(readSize)
{
    if (!m_buffer)
        throw std::bad_alloc();
}

std::optional<std::span<char>> LineReader::next()
{
    for (;;) {
        char *data = m_buffer.get();
        const auto *lineEnd =
            static_cast<const char *>(std::memchr(data + m_scanned, '\n', m_end - m_scanned));
        if (lineEnd == nullptr && !(m_atEnd && m_begin < m_end)) {
            if (m_atEnd)
                return std::nullopt;
            m_scanned = m_end;
            readMore();
            continue;
        }
        const std::size_t stop = lineEnd != nullptr ? std::size_t(lineEnd - data) : m_end;
        std::span<char> line(data + m_begin, stop - m_begin);
        m_begin = m_scanned = lineEnd != nullptr ? stop + 1 : stop;
        // Only a CR before the LF belongs to the line end; any other is in the text.
        if (lineEnd != nullptr && !line.empty() && line.back() == '\r')
            line = line.first(line.size() - 1);
        if (m_lineNumber == 0 &&
            std::string_view(line.data(), line.size()).starts_with(utf8ByteOrderMark)) {
            // Editors on Windows start UTF-8 files with a byte order mark; it is no text.
            line = line.subspan(utf8ByteOrderMark.size());
            if (line.empty() && lineEnd == nullptr)
                return std::nullopt;
        }
        ++m_lineNumber;
        return line;
    }
}

void LineReader::readMore()
{
    // Keep only the unfinished line, at the front, and make room for a long one.
    if (m_begin > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_scanned -= m_begin;
        m_begin = 0;
    }
    if (m_capacity - m_end < readSize) {
        // realloc moves a large block by remapping its pages, not by copying them, so a
        // long line does not need twice its size while the buffer grows.
        const std::size_t capacity = std::max(m_capacity * 2, m_end + readSize);
        char *grown = static_cast<char *>(std::realloc(m_buffer.get(), capacity));
        if (!grown)
            throw std::bad_alloc();
        (void)m_buffer.release();
        m_buffer.reset(grown);
        m_capacity = capacity;
    }

    if (!inputWaiting(m_fd))
        m_beforeWaiting();
    for (;;) {
        const ssize_t got = ::read(m_fd, m_buffer.get() + m_end, m_capacity - m_end);
        if (got > 0) {
            m_end += std::size_t(got);
            return;
        }
        if (got == 0) {
            m_atEnd = true;
            return;
        }
        if (errno != EINTR) {
            throw Failure{exitReadWriteError,
                          QStringLiteral("%1: Die Standardeingabe lässt sich nicht lesen: %2.\n")
                              .arg(QString::fromLatin1(programName), systemErrorText(errno))};
        }
    }
}
