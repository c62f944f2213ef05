// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The composer at sizes far beyond a typed line: a million characters compose exactly,
// and composing again and again keeps memory where the longest line put it.

#include "composer/setzen.h"
#include "glyphrule.h"

#include <QTest>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define RUVO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUVO_ASAN 1
#endif
#endif

#ifdef RUVO_ASAN
// Declared here, since GCC's sanitizer headers leave it out; both runtimes have it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

constexpr std::size_t millionCharacters = 1'000'000;
// Rounds enough for a leak of a single allocation per composition to show plainly.
constexpr int repeatRounds = 20;
// The allocator's own bookkeeping may move a little between two readings.
constexpr std::size_t heapNoise = 4096;
// Room the composer may keep beyond the longest line: one tag's slack and the rounding.
constexpr std::size_t capacitySlack = 4096;

std::string_view view(const QByteArray &bytes)
{
    return std::string_view(bytes.constData(), std::size_t(bytes.size()));
}

// Bytes the program holds on the heap; under AddressSanitizer its allocator keeps the count.
std::size_t liveHeapBytes()
{
#ifdef RUVO_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

QByteArray repeated(const QByteArray &pattern, std::size_t length)
{
    QByteArray text;
    text.reserve(qsizetype(length));
    while (std::size_t(text.size()) < length)
        text += pattern.left(qsizetype(length) - text.size());
    return text;
}

QByteArray randomBytes(std::size_t length, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray text(qsizetype(length), Qt::Uninitialized);
    for (char &byte : text)
        byte = char(random() % 256);
    return text;
}

QByteArray everyByte()
{
    QByteArray bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes += char(byte);
    return bytes;
}

} // namespace

class TestComposerLarge : public QObject
{
    Q_OBJECT

private slots:
    void millionCharactersComposeExactly_data();
    void millionCharactersComposeExactly();
    void repeatedCompositionKeepsMemory_data();
    void repeatedCompositionKeepsMemory();
};

void TestComposerLarge::millionCharactersComposeExactly_data()
{
    QTest::addColumn<QByteArray>("ordner");
    QTest::addColumn<QByteArray>("link");
    QTest::addColumn<QByteArray>("text");

    const QByteArray longFolder = "http://www.ruvo.example/" + QByteArray(150, 'x');
    QTest::newRow("every byte in turn, folder and link")
        << QByteArray("http://www.ruvo.example/sig/fr-sw20")
        << QByteArray("http://www.ruvo.example") << repeated(everyByte(), millionCharacters);
    QTest::newRow("one capital over and over, no folder")
        << QByteArray() << QByteArray() << repeated("W", millionCharacters);
    QTest::newRow("named characters, folder ending in slash")
        << QByteArray("sig/") << QByteArray() << repeated("\xE4\xC4 !?.,\"|", millionCharacters);
    QTest::newRow("random bytes, folder longer than a short tag")
        << longFolder << QByteArray("x") << randomBytes(millionCharacters, 20250101);
}

void TestComposerLarge::millionCharactersComposeExactly()
{
    QFETCH(QByteArray, ordner);
    QFETCH(QByteArray, link);
    QFETCH(QByteArray, text);

    // The expected tag of every byte, put together piece by piece from the rule.
    const std::string separator = ordner.isEmpty() ? "" : "/";
    const std::string ending = ordner.isEmpty() ? ".gif\">" : ".gif\" border =\"0\">";
    std::array<std::string, 256> tags;
    for (int byte = 0; byte < 256; ++byte)
        tags[byte] = "<img src=\"" + std::string(view(ordner)) + separator +
                     referenceGlyphName(char(byte)) + ending;
    const std::string opening =
        "<p>" + (link.isEmpty() ? std::string() : "<a href=" + std::string(view(link)) + ">");
    const std::string closing = link.isEmpty() ? "" : "</a>";

    std::size_t expectedLength = opening.size() + closing.size();
    for (char character : text)
        expectedLength += tags[static_cast<unsigned char>(character)].size();

    const std::string &line = setzen(view(ordner), view(link), view(text));
    QCOMPARE(line.size(), expectedLength);
    QVERIFY(line.starts_with(opening));
    QVERIFY(line.ends_with(tags[static_cast<unsigned char>(text.back())] + closing));

    // Walk the whole line, tag by tag, and name the first character that is wrong.
    std::size_t position = opening.size();
    for (qsizetype index = 0; index < text.size(); ++index) {
        const std::string &tag = tags[static_cast<unsigned char>(text[index])];
        if (line.compare(position, tag.size(), tag) != 0)
            QFAIL(qPrintable(QStringLiteral("character %1 is set wrong").arg(index)));
        position += tag.size();
    }
    QCOMPARE(line.substr(position), closing);
}

void TestComposerLarge::repeatedCompositionKeepsMemory_data()
{
    QTest::addColumn<QByteArray>("ordner");
    QTest::addColumn<QList<int>>("lengths");

    const QByteArray folder = "http://www.ruvo.example/sig/fr-sw20";
    const QByteArray longFolder = QByteArray(200, 'o');
    QTest::newRow("same text again and again") << folder << QList<int>{100'000};
    QTest::newRow("growing texts") << folder << QList<int>{0, 10, 1000, 100'000, 300'000};
    QTest::newRow("shrinking texts") << folder << QList<int>{300'000, 100'000, 1000, 10, 0};
    QTest::newRow("long and short by turns")
        << folder << QList<int>{300'000, 1, 300'000, 0, 200'000};
    QTest::newRow("no folder, long and short by turns")
        << QByteArray() << QList<int>{300'000, 1, 0};
    QTest::newRow("long folder, long and short by turns")
        << longFolder << QList<int>{100'000, 1, 0, 50'000};
}

void TestComposerLarge::repeatedCompositionKeepsMemory()
{
    QFETCH(QByteArray, ordner);
    QFETCH(QList<int>, lengths);

    // Texts are made before measuring, so that only the composer's own memory counts.
    std::vector<QByteArray> texts;
    for (int length : lengths)
        texts.push_back(randomBytes(std::size_t(length), unsigned(length)));
    const auto composeAll = [&] {
        for (const QByteArray &text : texts)
            setzen(view(ordner), "l", view(text));
    };

    // One pass to let the line reach its longest; after that nothing may grow.
    leeren();
    const std::size_t heapBefore = liveHeapBytes();
    composeAll();
    const std::size_t capacity = zeile.capacity();
    const std::size_t heap = liveHeapBytes();
    std::size_t longestLine = 0;
    for (const QByteArray &text : texts)
        longestLine = std::max(longestLine, setzen(view(ordner), "l", view(text)).size());

    for (int round = 0; round < repeatRounds; ++round)
        composeAll();

    QCOMPARE(zeile.capacity(), capacity);
    QVERIFY2(
        liveHeapBytes() <= heap + heapNoise,
        qPrintable(QStringLiteral("heap grew from %1 to %2 bytes").arg(heap).arg(liveHeapBytes())));
    // The line keeps its longest size for the next composition, but not much more.
    QVERIFY2(capacity <= 2 * longestLine + capacitySlack,
             qPrintable(
                 QStringLiteral("%1 bytes kept for a line of %2").arg(capacity).arg(longestLine)));

    // Emptying the pieces at the end gives all of it back.
    leeren();
    QVERIFY2(liveHeapBytes() <= heapBefore + heapNoise,
             qPrintable(QStringLiteral("%1 bytes left after leeren, %2 before composing")
                            .arg(liveHeapBytes())
                            .arg(heapBefore)));
}

QTEST_APPLESS_MAIN(TestComposerLarge)
#include "tst_composer_large.moc"
