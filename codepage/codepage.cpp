// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "codepage/codepage.h"

#include "freshpages/freshpages.h"

#include <QHash>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace codepage {
namespace {

constexpr char replacement = '?';

// Code page 1252 is Latin-1 but for the row from 0x80 to 0x9F, where it has its own
// characters; the five bytes it leaves free there stand for the control characters of
// the same number, as with the system's converter. Kept here rather than asked of that
// converter, whose data would weigh a megabyte in the window's memory.
constexpr std::array<char16_t, 32> row80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Both directions: the decoding of all 256 bytes, and its inverse, so that every encoded
// text decodes back unchanged.
struct Table
{
    std::array<char16_t, 256> characters{};
    QHash<char32_t, unsigned char> bytes;
    std::array<std::array<char, maxUtf8BytesPerByte>, 256> utf8{};
    std::array<unsigned char, 256> utf8Lengths{};
    // Most characters of a text lie below U+0100; these are looked up without hashing.
    std::array<short, 256> bytesBelow256{};
    std::array<std::string_view, 256> utf8Forms{};
    // The bytes of the characters by their UTF-8 sequences, -1 where there is none: two-byte
    // sequences by lead byte and continuation byte, and the three-byte ones of the 0x80 row,
    // which all start with threeByteLead.
    static constexpr unsigned char firstTwoByteLead = 0xC2, lastTwoByteLead = 0xDF;
    static constexpr unsigned char threeByteLead = 0xE2;
    std::array<short, (lastTwoByteLead - firstTwoByteLead + 1) * 64> twoByteSequences{};
    std::array<short, 64 * 64> threeByteSequences{};

    Table()
    {
        bytesBelow256.fill(-1);
        for (int byte = 0; byte < 256; ++byte) {
            characters[byte] = byte >= 0x80 && byte < 0xA0 ? row80[byte - 0x80] : char16_t(byte);
            if (characters[byte] < 256)
                bytesBelow256[characters[byte]] = short(byte);
            bytes.insert(characters[byte], static_cast<unsigned char>(byte));
            const QByteArray encoded = QString(QChar(characters[byte])).toUtf8();
            Q_ASSERT(std::size_t(encoded.size()) <= maxUtf8BytesPerByte);
            std::memcpy(utf8[byte].data(), encoded.constData(), std::size_t(encoded.size()));
            utf8Lengths[byte] = static_cast<unsigned char>(encoded.size());
            utf8Forms[byte] = std::string_view(utf8[byte].data(), utf8Lengths[byte]);
        }
        twoByteSequences.fill(-1);
        threeByteSequences.fill(-1);
        for (int byte = 0x80; byte < 256; ++byte) {
            const auto *form = reinterpret_cast<const unsigned char *>(utf8[byte].data());
            if (utf8Lengths[byte] == 2) {
                twoByteSequences[(form[0] - firstTwoByteLead) * 64 + (form[1] & 0x3F)] =
                    short(byte);
            } else {
                Q_ASSERT(utf8Lengths[byte] == 3 && form[0] == threeByteLead);
                threeByteSequences[(form[1] & 0x3F) * 64 + (form[2] & 0x3F)] = short(byte);
            }
        }
    }

    int byteOf(char32_t codePoint) const
    {
        if (codePoint < 256)
            return bytesBelow256[codePoint];
        const auto found = bytes.constFind(codePoint);
        return found == bytes.cend() ? -1 : *found;
    }
};

const Table &table()
{
    static const Table instance;
    return instance;
}

} // namespace

int byteOf(char32_t codePoint)
{
    return table().byteOf(codePoint);
}

std::string fromUnicode(QStringView text)
{
    const Table &codes = table();
    std::string result;
    result.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // A lone surrogate is one unrepresentable character, like any other.
        const int byte = QChar::isSurrogate(codePoint) ? -1 : codes.byteOf(codePoint);
        result += byte < 0 ? replacement : char(byte);
    }
    return result;
}

QString toUnicode(std::string_view bytes)
{
    const auto &characters = table().characters;
    QString result(qsizetype(bytes.size()), Qt::Uninitialized);
    freshpages::prepareForWriting(result.data(), bytes.size() * sizeof(QChar));
    QChar *out = result.data();
    for (char byte : bytes)
        *out++ = QChar(characters[static_cast<unsigned char>(byte)]);
    return result;
}

QString representable(QStringView text)
{
    return toUnicode(fromUnicode(text));
}

qsizetype firstUnrepresentable(QStringView text)
{
    const Table &codes = table();
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i].unicode();
        const qsizetype start = i;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (QChar::isSurrogate(codePoint) || codes.byteOf(codePoint) < 0)
            return start;
    }
    return -1;
}

char *toUtf8(std::string_view bytes, char *out)
{
    const Table &codes = table();
    const char *in = bytes.data();
    const char *const end = in + bytes.size();
    constexpr std::size_t word = sizeof(std::uint64_t);
    constexpr std::uint64_t highBits = 0x8080808080808080u;
    while (in != end) {
        // Composed lines are mostly ASCII, which is the same in both: copy it by words.
        if (std::size_t(end - in) >= word) {
            std::uint64_t chunk;
            std::memcpy(&chunk, in, word);
            if ((chunk & highBits) == 0) {
                std::memcpy(out, in, word);
                in += word;
                out += word;
                continue;
            }
        }
        const auto byte = static_cast<unsigned char>(*in++);
        std::memcpy(out, codes.utf8[byte].data(), maxUtf8BytesPerByte);
        out += codes.utf8Lengths[byte];
    }
    return out;
}

const std::array<std::string_view, 256> &utf8Forms()
{
    return table().utf8Forms;
}

Utf8Decoder::Utf8Decoder(std::string_view refused)
{
    for (int byte = 0; byte < 128; ++byte)
        m_ascii[byte] = short(byte);
    for (char character : refused) {
        Q_ASSERT(static_cast<unsigned char>(character) < 0x20);
        m_ascii[static_cast<unsigned char>(character)] = -1;
    }
}

namespace {

// How many bytes from `in` on are printable ASCII (0x20 to 0x7F), looking at no more than
// `count` of them: the run that the decoder copies as it is.
#if defined(__SSE2__)
constexpr std::size_t chunk = 16;

// The bits of the bytes of one chunk that need the tables: a signed compare takes the
// bytes from 0x80 up, which are negative, with the control characters.
inline unsigned marksOf(const unsigned char *in)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
    return unsigned(_mm_movemask_epi8(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20))));
}
#else
constexpr std::size_t chunk = 8;

inline unsigned marksOf(const unsigned char *in)
{
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highBits = 0x8080808080808080u;
    std::uint64_t word;
    std::memcpy(&word, in, sizeof word);
    const std::uint64_t belowBlank = (word - ones * 0x20) & ~word;
    // A borrow may mark bytes after a true mark, never before one, so the lowest mark is
    // the first byte that needs the tables, which is all that is asked.
    const std::uint64_t marks = (word | belowBlank) & highBits;
    if (marks == 0)
        return 0;
    return 1u << (std::countr_zero(marks) / 8);
}
#endif

} // namespace

Utf8Decoder::Stop Utf8Decoder::decode(std::string_view utf8, char *out) const
{
    const Table &codes = table();
    const auto *const begin = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *in = begin;
    const auto *const end = in + utf8.size();
    char *const outBegin = out;
    // In place, a whole chunk stored behind the reading could overwrite input not yet
    // read; apart, the output has room for a chunk wherever the input has one.
    const bool inPlace = out == utf8.data();
    const auto isContinuation = [](unsigned char byte) { return (byte & 0xC0) == 0x80; };
    while (in != end) {
        // Texts are mostly ASCII without control characters: copied by chunks. The chunk
        // is loaded before it is stored, as `out` may trail `in` in the same bytes.
        while (std::size_t(end - in) >= chunk) {
            const unsigned marks = marksOf(in);
            const std::size_t plain = marks == 0 ? chunk : std::size_t(std::countr_zero(marks));
            if (!inPlace ||
                std::size_t(in - reinterpret_cast<const unsigned char *>(out)) >= chunk) {
                std::memcpy(out, in, chunk);
            } else if (reinterpret_cast<const unsigned char *>(out) != in) {
                for (std::size_t i = 0; i < plain; ++i)
                    out[i] = char(in[i]);
            }
            in += plain;
            out += plain;
            if (marks != 0)
                break;
        }
        // The line's last bytes, fewer than a chunk.
        while (in != end && *in >= 0x20 && *in < 0x80 && std::size_t(end - in) < chunk)
            *out++ = char(*in++);
        if (in == end)
            break;
        const unsigned char lead = *in;
        int byte = -1;
        std::size_t length = 1;
        if (lead < 0x80) {
            byte = m_ascii[lead];
        } else if (lead >= Table::firstTwoByteLead && lead <= Table::lastTwoByteLead) {
            length = 2;
            if (end - in >= 2 && isContinuation(in[1]))
                byte =
                    codes.twoByteSequences[(lead - Table::firstTwoByteLead) * 64 + (in[1] & 0x3F)];
        } else if (lead == Table::threeByteLead) {
            length = 3;
            if (end - in >= 3 && isContinuation(in[1]) && isContinuation(in[2]))
                byte = codes.threeByteSequences[(in[1] & 0x3F) * 64 + (in[2] & 0x3F)];
        }
        if (byte < 0)
            break;
        *out++ = char(byte);
        in += length;
    }
    return {std::size_t(in - begin), std::size_t(out - outBegin)};
}

} // namespace codepage
