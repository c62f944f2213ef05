#pragma once

// The one place where text crosses between Qt's Unicode and code page 1252, the byte
// strings that the composer works on.

#include <QString>
#include <QStringView>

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

} // namespace codepage
