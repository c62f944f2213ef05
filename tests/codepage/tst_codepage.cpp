// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "codepage/codepage.h"

#include <QStringDecoder>
#include <QTest>

namespace {

// Code page 1252's bytes 0x80 to 0x9F as Microsoft's table has them, the five it leaves
// unassigned kept as their C1 controls; every other byte is its Latin-1 character.
constexpr char16_t windows1252From0x80[32] = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178'};

// The character of each byte, from Qt's own code page 1252 converter; a Qt without ICU,
// as on Windows, has none, and the table above stands in for it.
QString referenceCharacter(int byte)
{
    QStringDecoder decoder("windows-1252");
    if (decoder.isValid())
        return decoder.decode(QByteArray(1, char(byte)));
    // Byte 0x80 takes entry 0, the euro sign, and 0x9F takes entry 31.
    if (byte >= 0x80 && byte < 0xA0)
        return QString(QChar(windows1252From0x80[byte - 0x80]));
    return QString(QChar(byte));
}

// What a decoder made of its input before it stopped. The two counts differ as soon as a character
// takes several bytes: a euro sign adds 3 to read and one byte to bytes.
struct Decoded
{
    QByteArray bytes;
    qsizetype read = 0;
};

// Where the table decoder must stop, found with Qt's UTF-8 decoder alone: each character
// is the shortest run of bytes that Qt decodes without error to one character, and it
// must have a byte of its own in code page 1252 and not be refused.
Decoded referenceDecode(const QByteArray &utf8, QByteArrayView refused)
{
    Decoded result;
    while (result.read < utf8.size()) {
        // Stays negative when no run of one to four bytes decodes, or when the character has no
        // byte, and either one ends the decoding.
        int byte = -1;
        qsizetype length = 1;
        // No UTF-8 character is longer than four bytes, and near the end the runs are limited to
        // what is left.
        for (; length <= 4 && result.read + length <= utf8.size(); ++length) {
            // Stateless makes a sequence that is cut off an error at once, instead of keeping it
            // for a next call. ConvertInitialBom keeps U+FEFF as a character, where the decoder
            // would otherwise drop it and return an empty text.
            QStringDecoder decoder(QStringConverter::Utf8,
                                   QStringConverter::Flag::Stateless |
                                       QStringConverter::Flag::ConvertInitialBom);
            const QString text = decoder.decode(utf8.mid(result.read, length));
            // A longer run may still succeed: for E2 82 AC the lengths 1 and 2 fail, and length 3
            // gives U+20AC, whose byte is 0x80.
            if (decoder.hasError() || text.isEmpty())
                continue;
            // Counted in code points, since an emoji is one character but two QChars.
            const QList<uint> codePoints = text.toUcs4();
            if (codePoints.size() == 1)
                byte = codepage::byteOf(codePoints.front());
            break;
        }
        // Leaves before read moves on, so read is the offset at which the failing character
        // starts. Only bytes below 0x80 are looked up in refused.
        if (byte < 0 || (byte < 0x80 && refused.contains(char(byte))))
            break;
        result.bytes += char(byte);
        result.read += length;
    }
    return result;
}

// The table decoder's answer, decoded in place as the command line does; into a buffer
// apart, it must be the same.
Decoded tableDecode(const QByteArray &utf8, const codepage::Utf8Decoder &decoder)
{
    // A copy, because decoding in place overwrites its input. That can work because a character
    // yields one byte and takes at least one, so writing does not overtake reading.
    std::string bytes(utf8.constData(), std::size_t(utf8.size()));
    const codepage::Utf8Decoder::Stop stop = decoder.decode(bytes, bytes.data());
    // As large as the input, which is enough for the same reason.
    std::string apart(std::size_t(utf8.size()), '\0');
    const codepage::Utf8Decoder::Stop stopApart =
        decoder.decode(std::string_view(utf8.constData(), std::size_t(utf8.size())), apart.data());
    // Only the first written bytes count, as the rest of either buffer is no part of the answer. A
    // difference is reported as read -1, which no correct result has, so the caller's comparison
    // fails and shows the text.
    if (stopApart.read != stop.read || stopApart.written != stop.written ||
        apart.compare(0, stop.written, bytes, 0, stop.written) != 0)
        return {"decoding apart differs from decoding in place", -1};
    return {QByteArray(bytes.data(), qsizetype(stop.written)), qsizetype(stop.read)};
}

} // namespace

class TestCodepage : public QObject
{
    Q_OBJECT

private slots:
    void everyByteRoundTrips();
    void encodes_data();
    void encodes();
    void findsFirstUnrepresentable_data();
    void findsFirstUnrepresentable();
    void writesUtf8_data();
    void writesUtf8();
    void utf8FormOfEveryByte();
    void decodesEveryCharacter();
    void decodesLikeTheConverter_data();
    void decodesLikeTheConverter();
    void decodesEveryShortSequenceLikeTheConverter();
};

void TestCodepage::everyByteRoundTrips()
{
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += char(byte);
    const QString text = codepage::toUnicode(all);
    // One QChar for each byte; with the way back checked below, no two bytes can share a
    // character.
    QCOMPARE(text.size(), 256);
    QCOMPARE(codepage::fromUnicode(text), all);
}

void TestCodepage::encodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ascii") << QStringLiteral("Ab 1!") << QByteArray("Ab 1!");
    QTest::newRow("umlauts and sharp s")
        << QStringLiteral("äÖüß") << QByteArray("\xE4\xD6\xFC\xDF");
    QTest::newRow("euro and quotes from the 0x80 row")
        << QStringLiteral("€‚„") << QByteArray("\x80\x82\x84");
    QTest::newRow("unassigned byte keeps its control character")
        << QStringLiteral("\u0081") << QByteArray("\x81");
    QTest::newRow("cjk becomes question mark") << QStringLiteral("a中b") << QByteArray("a?b");
    // The emoji is a surrogate pair, two QChars, and must still give a single question mark.
    QTest::newRow("one question mark per emoji") << QStringLiteral("x😀y") << QByteArray("x?y");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    QTest::newRow("SUB character is kept, not confused with replacement")
        << QString(QChar(0x1A)) << QByteArray("\x1A");
    QTest::newRow("combining mark has no byte") << QStringLiteral("e\u0301") << QByteArray("e?");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestCodepage::encodes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    const std::string encoded = codepage::fromUnicode(text);
    QCOMPARE(QByteArray(encoded.data(), qsizetype(encoded.size())), bytes);
    // Ties the two functions together: representable gives the text as it would look after going
    // to bytes and back, question marks included.
    QCOMPARE(codepage::representable(text), codepage::toUnicode(encoded));
}

void TestCodepage::findsFirstUnrepresentable_data()
{
    QTest::addColumn<QString>("text");
    // The index counts QChars, not characters, and -1 means that every character has a byte.
    QTest::addColumn<qsizetype>("index");

    QTest::newRow("all representable") << QStringLiteral("Tür €") << qsizetype(-1);
    QTest::newRow("empty") << QString() << qsizetype(-1);
    QTest::newRow("cjk in the middle") << QStringLiteral("ab中c") << qsizetype(2);
    QTest::newRow("emoji counts from its first half") << QStringLiteral("x😀") << qsizetype(1);
    // The combining accent at 1 comes before the Chinese character at 2, so the search must stop
    // at the first.
    QTest::newRow("first of several") << QStringLiteral("a\u0301中") << qsizetype(1);
    QTest::newRow("lone low surrogate") << QStringView(u"a\xDC00").toString() << qsizetype(1);
    QTest::newRow("high surrogate at the end")
        << QStringView(u"ab\xD800").toString() << qsizetype(2);
    QTest::newRow("unassigned byte's control character has its byte")
        << QStringLiteral("\u008D") << qsizetype(-1);
}

void TestCodepage::findsFirstUnrepresentable()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, index);

    QCOMPARE(codepage::firstUnrepresentable(text), index);
}

void TestCodepage::writesUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all += char(byte);
    QTest::newRow("every byte") << all;
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("ascii longer than a word") << QByteArray("<p><img src=\"fonts/acap.gif\">");
    // Eight letters stand before each of the two bytes beyond ASCII, so each follows directly on a
    // full run of eight.
    QTest::newRow("umlaut after a whole word") << QByteArray("abcdefgh\xFCijklmnop\x80");
    // Ten letters are one run of eight and two left over.
    QTest::newRow("short tail after a word") << QByteArray("abcdefghij");
}

void TestCodepage::writesUtf8()
{
    QFETCH(QByteArray, bytes);

    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    // toUtf8 is given no size, so the caller must make room for the longest possible result; a
    // euro sign already turns one byte into three.
    std::string out(view.size() * codepage::maxUtf8BytesPerByte, '\0');
    // The returned pointer is one past the last byte written, and its distance from the start is
    // the length.
    const char *end = codepage::toUtf8(view, out.data());
    QCOMPARE(QByteArray(out.data(), end - out.data()), codepage::toUnicode(view).toUtf8());
}

void TestCodepage::utf8FormOfEveryByte()
{
    for (int byte = 0; byte < 256; ++byte) {
        // This pins each byte to its character, whereas everyByteRoundTrips would pass with any
        // 256 different characters.
        const std::string_view form = codepage::utf8Forms()[std::size_t(byte)];
        QCOMPARE(QByteArray(form.data(), qsizetype(form.size())),
                 referenceCharacter(byte).toUtf8());
    }
}

void TestCodepage::decodesEveryCharacter()
{
    const codepage::Utf8Decoder decoder("\r\n");
    for (int byte = 0; byte < 256; ++byte) {
        // The decoder was told to refuse these two, so it would stop at them;
        // decodesLikeTheConverter has rows for that.
        if (byte == '\r' || byte == '\n')
            continue;
        // Alone, and between ASCII long enough for the word-wise copy.
        const QByteArray character = referenceCharacter(byte).toUtf8();
        for (const QByteArray &utf8 :
             {character, "abcdefghij" + character + "klmnopqrst" + character}) {
            const Decoded decoded = tableDecode(utf8, decoder);
            // Everything must be read: a stop before the end would mean that a character of the
            // code page was not recognised.
            QCOMPARE(decoded.read, utf8.size());
            const std::string expected = codepage::fromUnicode(QString::fromUtf8(utf8));
            QCOMPARE(decoded.bytes, QByteArray(expected.data(), qsizetype(expected.size())));
        }
    }
}

void TestCodepage::decodesLikeTheConverter_data()
{
    QTest::addColumn<QByteArray>("utf8");

    // Not all of these are malformed. Some, such as the arrow E2 86 92, are sound UTF-8 for a
    // character without a byte in the code page. The arrow shares its lead byte with the euro sign
    // E2 82 AC, so the lead alone cannot decide.
    const QList<std::pair<const char *, QByteArray>> faults = {
        {"overlong two bytes", "\xC0\x80"},
        {"overlong two bytes of the last below 0x80", "\xC1\xBF"},
        {"overlong three bytes", "\xE0\x80\xAF"},
        {"overlong three bytes of the euro sign", "\xE0\x82\xAC"},
        {"overlong four bytes", "\xF0\x80\x82\xAC"},
        {"high surrogate", "\xED\xA0\x80"},
        {"low surrogate", "\xED\xBF\xBF"},
        {"surrogate pair encoded apart", "\xED\xA0\xBD\xED\xB8\x80"},
        {"two-byte sequence cut off at the end", "\xC3"},
        {"three-byte sequence cut off at the end", "\xE2\x82"},
        {"four-byte sequence cut off at the end", "\xF0\x9F\x98"},
        {"two-byte sequence cut off in the middle", "\xC3x"},
        {"three-byte sequence cut off in the middle", "\xE2\x82x"},
        {"three-byte sequence cut off after its lead", "\xE2xy"},
        {"stray continuation byte", "\x80"},
        {"stray last continuation byte", "\xBF"},
        {"continuation after a whole character", "\xC3\xA4\xA4"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
        {"lead byte beyond U+10FFFF", "\xF5\x80\x80\x80"},
        {"five-byte form", "\xF8\x88\x80\x80\x80"},
        {"six-byte form", "\xFC\x84\x80\x80\x80\x80"},
        {"byte FE", "\xFE"},
        {"byte FF", "\xFF"},
        {"character outside the code page", "\xE4\xB8\xAD"},
        {"character beyond the BMP", "\xF0\x9F\x98\x80"},
        {"character of the same lead as the 0x80 row", "\xE2\x86\x92"},
        {"replacement character of the input", "\xEF\xBF\xBD"},
        {"byte order mark", "\xEF\xBB\xBF"},
        {"refused carriage return", "\r"},
        {"refused line feed", "\n"},
    };
    for (const auto &[name, fault] : faults) {
        QTest::addRow("%s alone", name) << fault;
        // The text before the fault is 16 bytes of UTF-8 and becomes 12 bytes, so for a fault that
        // yields nothing, read must be 16 and bytes 12 long.
        QTest::addRow("%s after text", name) << "Gr\xC3\xBC\xC3\x9F Gott \xE2\x82\xAC " + fault;
        // The letters after the fault must not be decoded: the decoder stops and does not skip
        // ahead to the next good character.
        QTest::addRow("%s before text", name) << fault + "abcdefghijklmnop";
    }
    // The length is given because without it the array would end at the NUL.
    QTest::newRow("NUL and tab are characters") << QByteArray("a\0b\tcdefghijkl", 14);
    QTest::newRow("every control character but the line ends")
        << QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x0B\x0C\x0E\x0F\x10\x1F\x7F");
}

void TestCodepage::decodesLikeTheConverter()
{
    QFETCH(QByteArray, utf8);

    const codepage::Utf8Decoder decoder("\r\n");
    const Decoded expected = referenceDecode(utf8, "\r\n");
    const Decoded decoded = tableDecode(utf8, decoder);
    // The place of the stop is compared first, as it tells more about a fault than the bytes do.
    QCOMPARE(decoded.read, expected.read);
    QCOMPARE(decoded.bytes, expected.bytes);
}

void TestCodepage::decodesEveryShortSequenceLikeTheConverter()
{
    // Every lead byte with every second byte, and a third that continues, ends or breaks.
    const codepage::Utf8Decoder decoder("\r\n");
    // 128 lead bytes, 256 second bytes and 7 third bytes make 229,376 sequences, too many for a
    // data row each.
    for (int lead = 0x80; lead < 256; ++lead) {
        for (int second = 0; second < 256; ++second) {
            for (const char third : {'\x80', '\x82', '\xA0', '\xAC', '\xBF', '\xC3', 'x'}) {
                // The y cannot continue a sequence, so a three-byte character is complete before
                // it and a four-byte one is always cut off.
                const char sequence[] = {char(lead), char(second), third, 'y'};
                // sizeof gives exactly the four bytes, since the array has no NUL at its end.
                const QByteArray utf8(sequence, sizeof sequence);
                const Decoded expected = referenceDecode(utf8, "\r\n");
                const Decoded decoded = tableDecode(utf8, decoder);
                // Compared by hand so that the failure can name the sequence in hex.
                if (decoded.read != expected.read || decoded.bytes != expected.bytes)
                    QFAIL(qPrintable(QStringLiteral("differs for %1")
                                         .arg(QString::fromLatin1(utf8.toHex(' ')))));
            }
        }
    }
}

QTEST_APPLESS_MAIN(TestCodepage)
#include "tst_codepage.moc"
