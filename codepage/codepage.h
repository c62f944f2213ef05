// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The one place where text crosses between Qt's Unicode and code page 1252, the byte
// strings that the composer works on.

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace codepage {

// The byte that stands for a code point in code page 1252, or -1 when there is none.
int byteOf(char32_t codePoint);

// Every character without a byte of its own becomes "?", as in an ANSI edit control.
std::string fromUnicode(QStringView text);

// Each of the 256 bytes is a character, so this never fails.
QString toUnicode(std::string_view bytes);

// The text as it reads after a round trip through code page 1252.
QString representable(QStringView text);

// The index, in UTF-16 units, of the first character that has no byte of its own, or -1
// when every character has one: for callers that must refuse such text, not replace it.
qsizetype firstUnrepresentable(QStringView text);

// Every byte is at most three bytes in UTF-8: the 0x80 row reaches up to U+2122.
constexpr std::size_t maxUtf8BytesPerByte = 3;

// Writes the UTF-8 form of the bytes to `out`, which has room for maxUtf8BytesPerByte
// bytes per byte, and returns the end. One pass without a QString in between, since a
// composed line is many times longer than its text.
char *toUtf8(std::string_view bytes, char *out);

// The UTF-8 form of each byte, for a composition that writes UTF-8 directly.
const std::array<std::string_view, 256> &utf8Forms();

// UTF-8 to code page 1252 in one pass over the bytes, by table, for the text that holds
// only characters of code page 1252; it stops at the first that is not one, or that is
// not valid UTF-8, or that the caller refuses. Such a fault is for the full converter to
// name: this one only tells where it stands.
class Utf8Decoder
{
public:
    // `refused` are control characters that the caller takes as faults, such as line breaks.
    explicit Utf8Decoder(std::string_view refused);

    struct Stop
    {
        std::size_t read;    // bytes of UTF-8 decoded; all of them when there is no fault
        std::size_t written; // bytes of code page 1252 written, one per character
    };

    // Writes the bytes to `out`, which has room for as many bytes as `utf8` holds and is
    // either apart from it or `utf8` itself, since no character takes more bytes in code
    // page 1252 than in UTF-8.
    Stop decode(std::string_view utf8, char *out) const;

private:
    std::array<short, 128> m_ascii; // the byte, or -1 for a refused character
};

} // namespace codepage
