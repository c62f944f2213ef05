// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The composer's model of the line: its row's start and end and each character's tag,
// which setzen and every other line writer build on.

#include "composer/linetags.h"
#include "composer/setzen.h"
#include "composer/webpicture.h"

#include <QTest>

#include <string>

// Checks LineTags against the other code that builds the same markup. The line put together from
// its row start, tags and row end must equal what setzen composes, its encoded tags must differ
// from the plain ones just in the picture's address, and the blocks of TagBlocks must hold the
// same tags. The data rows carry std::string, which keeps each byte as it is, and this declaration
// lets QTest store and fetch it.
Q_DECLARE_METATYPE(std::string)

namespace {

std::string everyByte()
{
    std::string text;
    for (int byte = 0; byte < 256; ++byte)
        text += char(byte);
    return text;
}

// Writes a line the way a caller of LineTags does: the row's start, one tag for each character in
// order, then the row's end. An empty text leaves start and end next to each other.
std::string fromTags(const LineTags &tags, std::string_view text)
{
    std::string line(tags.rowStart());
    for (const char character : text)
        line += tags.tag(character);
    line += tags.rowEnd();
    return line;
}

} // namespace

class TestLineTags : public QObject
{
    Q_OBJECT

private slots:
    void tagsMakeSetzensLine_data();
    void tagsMakeSetzensLine();
    void encodedTagsHoldTheEncodedAddress_data();
    void encodedTagsHoldTheEncodedAddress();
    void blocksHoldTheTags_data();
    void blocksHoldTheTags();
};

void TestLineTags::tagsMakeSetzensLine_data()
{
    QTest::addColumn<std::string>("ordner");
    QTest::addColumn<std::string>("link");
    QTest::addColumn<std::string>("text");

    QTest::newRow("no folder, no link") << std::string() << std::string() << std::string("Abc");
    QTest::newRow("folder and link")
        << std::string("sig/fr") << std::string("\"k.html\"") << std::string("Gr\xFC\xDF Gott!");
    QTest::newRow("folder ending in a slash")
        << std::string("sig/") << std::string() << std::string("x y");
    QTest::newRow("empty text with a link")
        << std::string("f") << std::string("\"a\"") << std::string();
    QTest::newRow("every byte") << std::string("http://h/f") << std::string("l") << everyByte();
    // 200 bytes are more than the 92 a block has room for, so the tags must come out right without
    // blocks.
    QTest::newRow("folder too long for blocks")
        << std::string(200, 'o') << std::string() << std::string("\xC4.Q");
}

void TestLineTags::tagsMakeSetzensLine()
{
    QFETCH(std::string, ordner);
    QFETCH(std::string, link);
    QFETCH(std::string, text);

    const LineTags tags(ordner, link);
    QCOMPARE(fromTags(tags, text), setzen(ordner, link, text));
    // pictureRowStart must give the offset of the first picture in the line, which is the length
    // of all that comes before it.
    QCOMPARE(tags.rowStart().size(), pictureRowStart(link));
    for (const char character : text) {
        const std::string_view tag = tags.tag(character);
        QVERIFY(tag.starts_with(tags.openTag(character)));
        // An open tag and tagClosing make up the whole tag, with nothing between or after them.
        QCOMPARE(tag.substr(tags.openTag(character).size()), linemarkup::tagClosing);
    }
}

void TestLineTags::encodedTagsHoldTheEncodedAddress_data()
{
    QTest::addColumn<std::string>("ordner");

    QTest::newRow("no folder") << std::string();
    QTest::newRow("folder with a blank") << std::string("mein ordner");
    QTest::newRow("folder with umlauts and a hash") << std::string("gr\xFC\xDF#e");
    QTest::newRow("web address with escapes") << std::string("https://[::1]:8080/a%20b/c d");
}

// Against the old way of making them: setzen's tag with its address replaced.
void TestLineTags::encodedTagsHoldTheEncodedAddress()
{
    QFETCH(std::string, ordner);

    // The third argument asks for encoded addresses; the tags below it keep the folder's bytes as
    // given.
    const LineTags tags(ordner, {}, true);
    const LineTags plain(ordner, {});
    for (int byte = 0; byte < 256; ++byte) {
        const char character = char(byte);
        std::string expected(plain.tag(character));
        const std::string address = picturePath(ordner, character);
        // The plain address must occur in the tag, since replace throws when find comes back with
        // npos.
        expected.replace(expected.find(address), address.size(),
                         encodedPicturePath(ordner, character));
        QCOMPARE(std::string(tags.tag(character)), expected);
    }
}

void TestLineTags::blocksHoldTheTags_data()
{
    QTest::addColumn<std::string>("ordner");
    QTest::addColumn<std::size_t>("stride");

    QTest::newRow("no folder") << std::string() << std::size_t(32);
    // Beside the folder 36 bytes are allowed for, so sig needs 39 and gets a stride of 48.
    QTest::newRow("short folder") << std::string("sig") << std::size_t(48);
    // 92 and 36 fill the 128 bytes exactly; one byte more makes 129, for which the stride is 0.
    QTest::newRow("longest folder of a block") << std::string(128 - 36, 'o') << std::size_t(128);
    QTest::newRow("one more than a block holds") << std::string(128 - 35, 'o') << std::size_t(0);
}

void TestLineTags::blocksHoldTheTags()
{
    QFETCH(std::string, ordner);
    QFETCH(std::size_t, stride);

    const auto blocks = std::make_unique<TagBlocks>();
    blocks->build(tagHead(ordner), glyphNames(), tagEnd(ordner));
    QCOMPARE(blocks->stride, stride);
    // Stride 0 says that no blocks were built, so there is nothing in store to compare.
    if (stride == 0)
        return;
    const LineTags tags(ordner, {});
    for (int byte = 0; byte < 256; ++byte) {
        // Blocks lie at even distances, so with stride 48 the tag of byte 65 starts at 3120. A tag
        // may be shorter than its block, and lengths tells where it ends.
        const std::string_view block(blocks->store.data() + byte * stride, blocks->lengths[byte]);
        QCOMPARE(block, tags.tag(char(byte)));
    }
}

QTEST_APPLESS_MAIN(TestLineTags)

#include "tst_linetags.moc"
