// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/textstore.h"

#include "codepage/codepage.h"
#include "freshpages/freshpages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Holds a field's text in one of two forms, bytes or UTF-16, and lets callers use the same
// positions for both. Reads and searches branch on m_wide, which names the one member that holds
// the text; the other stays empty. Edits that fit the code page go to replaceBytes(), while one
// that does not passes through widen() first. After that the store stays wide until clear() or an
// assign() picks the form anew.
constexpr char lineBreak = '\n';

// The last line break in [from, to), or none: eight bytes at a time, since a paragraph
// can be hundreds of megabytes long. A word holds the byte when the word XOR the byte in
// every place has a zero byte, which the borrow of subtracting 1 from each byte shows.
const char *lastLineBreak(const char *from, const char *to)
{
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highBits = 0x8080808080808080;
    constexpr std::uint64_t breaks = ones * std::uint64_t(lineBreak);
    while (to - from >= 8) {
        std::uint64_t word;
        std::memcpy(&word, to - 8, sizeof word);
        const std::uint64_t differs = word ^ breaks;
        if (((differs - ones) & ~differs & highBits) != 0)
            break;
        to -= 8;
    }
    while (to > from) {
        if (*--to == lineBreak)
            return to;
    }
    return nullptr;
}

const std::array<char16_t, 256> &characters()
{
    // Built on the first call and kept, so that at() reads one character without converting a
    // string for it.
    static const std::array<char16_t, 256> table = [] {
        std::string bytes(256, '\0');
        for (int byte = 0; byte < 256; ++byte)
            bytes[std::size_t(byte)] = char(byte);
        const QString text = codepage::toUnicode(bytes);
        std::array<char16_t, 256> result{};
        for (int byte = 0; byte < 256; ++byte)
            result[std::size_t(byte)] = text.at(byte).unicode();
        return result;
    }();
    return table;
}

} // namespace

QString TextStore::Piece::toString() const
{
    return wide ? text : codepage::toUnicode(bytes);
}

char16_t TextStore::at(qsizetype position) const
{
    if (m_wide)
        return m_text.at(position).unicode();
    // The cast keeps bytes from 0x80 up from becoming negative indices where char is signed: 0xE9
    // must look up entry 233, not -23.
    return characters()[static_cast<unsigned char>(m_bytes[std::size_t(position)])];
}

QString TextStore::mid(qsizetype position, qsizetype length) const
{
    if (m_wide)
        return m_text.mid(position, length);
    return codepage::toUnicode(
        std::string_view(m_bytes).substr(std::size_t(position), std::size_t(length)));
}

TextStore::Piece TextStore::piece(qsizetype position, qsizetype length) const
{
    Piece taken;
    taken.wide = m_wide;
    if (m_wide)
        taken.text = m_text.mid(position, length);
    else
        taken.bytes = m_bytes.substr(std::size_t(position), std::size_t(length));
    return taken;
}

qsizetype TextStore::nextBreak(qsizetype from, qsizetype to) const
{
    if (from >= to)
        return -1;
    if (m_wide) {
        const qsizetype found = QStringView(m_text).sliced(from, to - from).indexOf(u'\n');
        return found < 0 ? -1 : from + found;
    }
    const void *found = std::memchr(m_bytes.data() + from, lineBreak, std::size_t(to - from));
    return found ? static_cast<const char *>(found) - m_bytes.data() : -1;
}

qsizetype TextStore::paragraphStart(qsizetype position, qsizetype limit) const
{
    if (position <= limit)
        return limit;
    if (m_wide) {
        const qsizetype found =
            QStringView(m_text).sliced(limit, position - limit).lastIndexOf(u'\n');
        return found < 0 ? limit : limit + found + 1;
    }
    const char *found = lastLineBreak(m_bytes.data() + limit, m_bytes.data() + position);
    return found ? found - m_bytes.data() + 1 : limit;
}

qsizetype TextStore::paragraphEnd(qsizetype position, qsizetype limit) const
{
    if (limit < 0)
        limit = size();
    const qsizetype lineBreakAt = nextBreak(position, limit);
    return lineBreakAt >= 0 ? lineBreakAt : limit;
}

qsizetype TextStore::backspaceFrom(qsizetype position) const
{
    qsizetype from = position - 1;
    // Bytes never decode to surrogates, so only wide text steps back by two. The position must be
    // at least 1; the test for from > 0 keeps at(from - 1) inside the text.
    if (from > 0 && QChar::isLowSurrogate(at(from)) && QChar::isHighSurrogate(at(from - 1)))
        --from;
    return from;
}

void TextStore::assign(std::string &&bytes)
{
    clear();
    if (m_alwaysWide)
        m_text = codepage::toUnicode(bytes);
    else
        m_bytes = std::move(bytes);
}

void TextStore::assign(const QString &text)
{
    if (!m_alwaysWide) {
        // The explicit view selects the overload that checks the code page; passing the QString
        // itself would call this one again without end.
        assign(QStringView(text));
        return;
    }
    clear();
    m_text = text;
}

void TextStore::assign(QStringView text)
{
    // The old text is released before the new one is read, so the view must not point into this
    // store.
    clear();
    if (!m_alwaysWide && codepage::firstUnrepresentable(text) < 0) {
        m_bytes = codepage::fromUnicode(text);
    } else {
        m_wide = true;
        m_text = text.toString();
    }
}

// Swapped with empty ones rather than cleared, so that a long text's memory goes back too.
void TextStore::clear()
{
    m_wide = m_alwaysWide;
    std::string().swap(m_bytes);
    QString().swap(m_text);
}

void TextStore::replace(qsizetype position, qsizetype length, std::string_view bytes)
{
    if (m_wide)
        m_text.replace(position, length, codepage::toUnicode(bytes));
    else
        replaceBytes(std::size_t(position), std::size_t(length), bytes);
}

void TextStore::replace(qsizetype position, qsizetype length, QStringView text)
{
    // Only the new text needs checking, as what is already held in bytes fits the code page.
    if (!m_wide && codepage::firstUnrepresentable(text) < 0) {
        replaceBytes(std::size_t(position), std::size_t(length), codepage::fromUnicode(text));
        return;
    }
    widen();
    m_text.replace(position, length, text.data(), text.size());
}

void TextStore::replace(qsizetype position, qsizetype length, const QString &text)
{
    // Replacing everything can share the caller's string instead of copying its characters.
    if (m_wide && position == 0 && length == size())
        m_text = text;
    else
        replace(position, length, QStringView(text));
}

void TextStore::replace(qsizetype position, qsizetype length, const Piece &piece)
{
    if (piece.wide)
        replace(position, length, QStringView(piece.text));
    else
        replace(position, length, std::string_view(piece.bytes));
}

void TextStore::replaceBytes(std::size_t position, std::size_t length, std::string_view bytes)
{
    // The length is taken off first, so it must not exceed the text: 10 bytes with 3 replaced by 5
    // give 12.
    const std::size_t size = m_bytes.size() - length + bytes.size();
    if (size <= m_bytes.capacity()) {
        m_bytes.replace(position, length, bytes);
        return;
    }
    // A long line written into an empty pane, or a text that outgrows its room, goes to
    // fresh memory, whose pages are much faster taken in one go than faulted in one by one.
    // It grows twice at a time, as a string does, so typing moves it only now and then.
    std::string grown;
    // An empty store reserves just what it needs. Otherwise, with a capacity of 1000, a text of
    // 1001 bytes reserves 2000.
    grown.reserve(m_bytes.empty() ? size : std::max(size, 2 * m_bytes.capacity()));
    freshpages::prepareForWriting(grown.data(), size);
    // The old bytes stay intact until the swap, since both kept ends are copied from them.
    grown.append(m_bytes, 0, position).append(bytes).append(m_bytes, position + length);
    m_bytes.swap(grown);
}

// Once, and for good: a text that held such a character is likely to get more of them.
void TextStore::widen()
{
    if (m_wide)
        return;
    // Converted before the bytes are let go, so both forms are in memory for a moment. Positions
    // worked out earlier stay valid, as each byte becomes one unit.
    m_text = codepage::toUnicode(m_bytes);
    std::string().swap(m_bytes);
    m_wide = true;
}
