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

} // namespace codepage
