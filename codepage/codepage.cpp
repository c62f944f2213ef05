#include "codepage.h"

#include <QHash>
#include <QStringDecoder>

#include <array>
#include <cstdint>
#include <cstring>

namespace codepage {
namespace {

constexpr char replacement = '?';

// Both directions come from the system's code page 1252 converter: the decoding of
// all 256 bytes, and its inverse, so that every encoded text decodes back unchanged.
struct Table
{
    std::array<char16_t, 256> characters{};
    QHash<char32_t, unsigned char> bytes;
    std::array<std::array<char, maxUtf8BytesPerByte>, 256> utf8{};
    std::array<unsigned char, 256> utf8Lengths{};
    // Most characters of a text lie below U+0100; these are looked up without hashing.
    std::array<short, 256> bytesBelow256{};

    Table()
    {
        QByteArray all(256, Qt::Uninitialized);
        for (int byte = 0; byte < 256; ++byte)
            all[byte] = char(byte);
        QStringDecoder decoder("windows-1252");
        const QString decoded = decoder.decode(all);
        Q_ASSERT_X(decoder.isValid() && decoded.size() == 256, "codepage",
                   "Qt was built without a code page 1252 converter");
        bytesBelow256.fill(-1);
        for (int byte = 0; byte < 256; ++byte) {
            characters[byte] = decoded.at(byte).unicode();
            if (characters[byte] < 256)
                bytesBelow256[characters[byte]] = short(byte);
            bytes.insert(characters[byte], static_cast<unsigned char>(byte));
            const QByteArray encoded = QString(QChar(characters[byte])).toUtf8();
            Q_ASSERT(std::size_t(encoded.size()) <= maxUtf8BytesPerByte);
            std::memcpy(utf8[byte].data(), encoded.constData(), std::size_t(encoded.size()));
            utf8Lengths[byte] = static_cast<unsigned char>(encoded.size());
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

} // namespace codepage
