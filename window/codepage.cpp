/*
 * Converts text between UTF-16 and code page 1252 through one table, built on first use from Qt's
 * own converter. Decoding indexes an array by the byte, encoding looks the code point up in a
 * hash, and the round trip chains the two.
 */
#include "codepage.h"

#include <QHash>
#include <QStringDecoder>

#include <array>

namespace codepage {
namespace {

constexpr char replacement = '?';

// Both directions come from the system's code page 1252 converter: the decoding of
// all 256 bytes, and its inverse, so that every encoded text decodes back unchanged.
struct Table
{
    std::array<char16_t, 256> characters{};
    QHash<char32_t, unsigned char> bytes;

    Table()
    {
        QByteArray all(256, Qt::Uninitialized);
        for (int byte = 0; byte < 256; ++byte)
            all[byte] = char(byte);
        QStringDecoder decoder("windows-1252");
        const QString decoded = decoder.decode(all);
        Q_ASSERT_X(decoder.isValid() && decoded.size() == 256, "codepage",
                   "Qt was built without a code page 1252 converter");
        for (int byte = 0; byte < 256; ++byte) {
            characters[byte] = decoded.at(byte).unicode();
            bytes.insert(characters[byte], static_cast<unsigned char>(byte));
        }
    }
};

const Table &table()
{
    // Built at the first call and then shared; C++ makes the initialisation of a local static
    // thread-safe.
    static const Table instance;
    return instance;
}

} // namespace

int byteOf(char32_t codePoint)
{
    const auto &bytes = table().bytes;
    const auto found = bytes.constFind(codePoint);
    return found == bytes.cend() ? -1 : *found;
}

std::string fromUnicode(QStringView text)
{
    std::string result;
    result.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i].unicode();
        // A valid pair is read as one code point, so a character such as U+1F600 becomes one "?"
        // and not two.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // A lone surrogate is one unrepresentable character, like any other.
        const int byte = QChar::isSurrogate(codePoint) ? -1 : byteOf(codePoint);
        result += byte < 0 ? replacement : char(byte);
    }
    return result;
}

QString toUnicode(std::string_view bytes)
{
    const auto &characters = table().characters;
    QString result(qsizetype(bytes.size()), Qt::Uninitialized);
    // The cast to unsigned char in the loop matters where char is signed: byte 0x80 would
    // otherwise be index -128.
    QChar *out = result.data();
    for (char byte : bytes)
        *out++ = QChar(characters[static_cast<unsigned char>(byte)]);
    return result;
}

QString representable(QStringView text)
{
    return toUnicode(fromUnicode(text));
}

} // namespace codepage
