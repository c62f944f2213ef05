// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "composer/setzen.h"
#include "glyphrule.h"

#include <QTest>

#include <string>

using namespace std::string_literals;

namespace {

// Checks the line of HTML image tags that `setzen` builds from a folder, a link and a text, one
// tag per character of the text. Most tests are table-driven: a `_data` slot fills the rows and
// the slot of the same name fetches and compares them. Expected lines are either spelled out or
// put together from `referenceGlyphName`, while `PieceComposer` is held against `setzen`'s own
// line passed through `inForms`. `setzen`, `vorbereiten` and `leeren` work on the shared strings
// `zeile`, `bildanfang` and `bildende`, so a test sets up the state it needs, and a line needed
// after another `setzen` call has to be copied.
QByteArray bytes(const std::string &text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// The view borrows the array's memory, so the array must outlive it and stay unchanged. The size
// is passed along because a NUL is an ordinary character here and must not end the text.
std::string_view view(const QByteArray &bytes)
{
    return std::string_view(bytes.constData(), std::size_t(bytes.size()));
}

// Forms of more than one byte, as UTF-8 has them: every byte as the Latin-1 character of
// its value, and a few of the longest, so that tags grow past their cp1252 length.
const ByteForms &wideForms()
{
    // Static like the table itself, so that the strings last as long as the forms made from them.
    static std::array<std::string, 256> texts;
    static const ByteForms forms = [] {
        ByteForms made;
        for (int byte = 0; byte < 256; ++byte) {
            // Three lengths arise here. 'a' stays one byte, 0x85 becomes the three bytes E2 80 85,
            // and 0xE4 becomes two: 0xC0 | 3 is C3 and 0x80 | 0x24 is A4.
            if (byte < 0x80)
                texts[byte] = std::string(1, char(byte));
            else if (byte < 0x90)
                texts[byte] = std::string{'\xE2', '\x80', char(0x80 + byte - 0x80)};
            else
                texts[byte] = std::string{char(0xC0 | (byte >> 6)), char(0x80 | (byte & 0x3F))};
            // Replaces the one-byte text set just above, so it has to come after the chain and
            // before the form is stored. The letter also occurs inside a glyph name, as in "quest"
            // for '?', so names grow as well as single characters.
            if (byte == 'q')
                texts[byte] = "\xF0\x9F\x98\x80";
            made[byte] = texts[byte];
        }
        return made;
    }();
    return forms;
}

// What composing then converting gives: setzen's line with each byte in its form.
QByteArray inForms(const std::string &line, const ByteForms &forms)
{
    QByteArray result;
    for (char byte : line) {
        // Without the cast a byte such as 0xE4 would be negative where char is signed, and would
        // index before the start of the table.
        const std::string_view form = forms[static_cast<unsigned char>(byte)];
        result.append(form.data(), qsizetype(form.size()));
    }
    return result;
}

} // namespace

// Qt Test runs the private slots as tests, and calls a slot ending in `_data` first to get the
// rows for its partner. All of them share one process and hence the same `zeile`, `bildanfang` and
// `bildende`.
class TestComposer : public QObject
{
    Q_OBJECT

private slots:
    void composesLine_data();
    void composesLine();
    void composesInPieces_data();
    void composesInPieces();
    void glyphNameOfEveryByte_data();
    void glyphNameOfEveryByte();
    void vorbereitenSetsPieces_data();
    void vorbereitenSetsPieces();
    void leavesLineInZeile();
    void composingAgainGivesSameLine();
    void longTextHasExactLength();
    void textsWithoutDataAreEmpty();
    void leerenEmptiesPieces();
};

void TestComposer::composesLine_data()
{
    // Names and types of the columns must match the QFETCH lines of the test, which looks them up
    // at run time.
    QTest::addColumn<QByteArray>("ordner");
    QTest::addColumn<QByteArray>("link");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("line");

    // The basic rule in one row: 'A' becomes "acap", 'b' stays "b", and a folder adds both the
    // slash and the ending with the border.
    QTest::newRow("folder, no link")
        << QByteArray("fonts") << QByteArray() << QByteArray("Ab")
        << QByteArray(
               R"(<p><img src="fonts/acap.gif" border ="0"><img src="fonts/b.gif" border ="0">)");
    QTest::newRow("no folder: no separator, plain ending")
        << QByteArray() << QByteArray() << QByteArray("A")
        << QByteArray(R"(<p><img src="acap.gif">)");
    QTest::newRow("link without folder keeps plain ending")
        << QByteArray() << QByteArray("seite.html") << QByteArray("A")
        << QByteArray(R"(<p><a href=seite.html><img src="acap.gif"></a>)");
    QTest::newRow("empty everything")
        << QByteArray() << QByteArray() << QByteArray() << QByteArray("<p>");
    QTest::newRow("empty text with link")
        << QByteArray() << QByteArray("x") << QByteArray() << QByteArray("<p><a href=x></a>");
    QTest::newRow("empty text with folder")
        << QByteArray("f") << QByteArray() << QByteArray() << QByteArray("<p>");
    QTest::newRow("folder ending in slash doubles it")
        << QByteArray("sig/") << QByteArray() << QByteArray("a")
        << QByteArray(R"(<p><img src="sig//a.gif" border ="0">)");
    QTest::newRow("capital, umlaut, plain, named")
        << QByteArray("zf") << QByteArray() << QByteArray("T\xFCr!")
        << QByteArray(R"(<p><img src="zf/tcap.gif" border ="0"><img src="zf/uuml.gif" border ="0">)"
                      R"(<img src="zf/r.gif" border ="0"><img src="zf/exclam.gif" border ="0">)");
    QTest::newRow("sharp s, less-than and digit keep themselves")
        << QByteArray() << QByteArray() << QByteArray("\xDF<1")
        << QByteArray("<p><img src=\"\xDF.gif\"><img src=\"<.gif\"><img src=\"1.gif\">");
    QTest::newRow("E acute gets no cap") << QByteArray() << QByteArray() << QByteArray("\xC9")
                                         << QByteArray("<p><img src=\"\xC9.gif\">");
    QTest::newRow("link and folder copied unescaped")
        << QByteArray("a\"b&<") << QByteArray("\"x y\"&") << QByteArray("&")
        << QByteArray(R"(<p><a href="x y"&><img src="a"b&</&.gif" border ="0"></a>)");
    QTest::newRow("folder of one blank still counts as a folder")
        << QByteArray(" ") << QByteArray() << QByteArray(" ")
        << QByteArray(R"(<p><img src=" /space.gif" border ="0">)");
    QTest::newRow("link does not choose the ending")
        << QByteArray("f") << QByteArray("l") << QByteArray("z")
        << QByteArray(R"(<p><a href=l><img src="f/z.gif" border ="0"></a>)");
    const QByteArray longFolder(150, 'f');
    QTest::newRow("folder too long for ready-made tags")
        << longFolder << QByteArray("l") << QByteArray("A\xE4")
        << "<p><a href=l><img src=\"" + longFolder + "/acap.gif\" border =\"0\"><img src=\"" +
               longFolder + "/auml.gif\" border =\"0\"></a>";
    // The explicit lengths keep the NUL, at which a plain literal would be cut off. The 20 bytes
    // are 3 for the paragraph, 10 for the tag's opening, 1 for the NUL and 6 for the plain ending.
    QTest::newRow("NUL byte is a character") << QByteArray() << QByteArray() << QByteArray("\0", 1)
                                             << QByteArray("<p><img src=\"\0.gif\">", 20);
    QTest::newRow("default texts")
        << QByteArray("http://www.ruvo.example/sig/fr-sw20")
        << QByteArray("http://www.ruvo.example") << QByteArray("Hi ?")
        << QByteArray(
               R"(<p><a href=http://www.ruvo.example>)"
               R"(<img src="http://www.ruvo.example/sig/fr-sw20/hcap.gif" border ="0">)"
               R"(<img src="http://www.ruvo.example/sig/fr-sw20/i.gif" border ="0">)"
               R"(<img src="http://www.ruvo.example/sig/fr-sw20/space.gif" border ="0">)"
               R"(<img src="http://www.ruvo.example/sig/fr-sw20/quest.gif" border ="0"></a>)");
}

void TestComposer::composesLine()
{
    QFETCH(QByteArray, ordner);
    QFETCH(QByteArray, link);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, line);

    // The result is a reference to `zeile`, good until the next composition, so it is compared at
    // once.
    const std::string &composed = setzen(std::string_view(ordner.constData(), ordner.size()),
                                         std::string_view(link.constData(), link.size()),
                                         std::string_view(text.constData(), text.size()));
    QCOMPARE(bytes(composed), line);
}

void TestComposer::composesInPieces_data()
{
    QTest::addColumn<QByteArray>("ordner");
    QTest::addColumn<QByteArray>("link");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<int>("room");

    QByteArray everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte += char(byte);
    struct Texts
    {
        const char *name;
        QByteArray ordner, link, text;
    };
    // Some folders and links hold bytes above 0x7F themselves, so the forms must be applied to
    // them too and not just to glyph names. With wide forms the folder of 150 times 0xE9 takes 300
    // bytes in every tag.
    const Texts cases[] = {
        {"no folder, no link", {}, {}, "Ab"},
        {"empty everything", {}, {}, {}},
        {"empty text with link", {}, "x\xE4", {}},
        {"every byte with folder and link", "zf\xFC", "l\x80", everyByte},
        {"folder at the longest block", QByteArray(70, 'f'), {}, everyByte},
        {"folder past the longest block", QByteArray(150, '\xE9'), "l", "Aq\xE4"},
        {"long text", "http://www.ruvo.example/sig/fr-sw20", "index.html", everyByte.repeated(40)},
    };
    for (const Texts &texts : cases) {
        for (bool wide : {false, true}) {
            // A room of 1 breaks the line at every byte, even inside a form: 0xE4 in its wide form
            // arrives as C3 in one piece and A4 in the next. Seven cases, two tables and five
            // rooms make 70 rows.
            for (int room : {1, 5, 80, 4096, 1 << 20}) {
                QTest::addRow("%s, %s, room %d", texts.name, wide ? "wide forms" : "same bytes",
                              room)
                    << texts.ordner << texts.link << texts.text << wide << room;
            }
        }
    }
}

void TestComposer::composesInPieces()
{
    QFETCH(QByteArray, ordner);
    QFETCH(QByteArray, link);
    QFETCH(QByteArray, text);
    QFETCH(bool, wide);
    QFETCH(int, room);

    const ByteForms &forms = wide ? wideForms() : sameBytes();
    // `inForms` makes its own copy, so the expected line does not depend on what later happens to
    // `zeile`.
    const QByteArray expected = inForms(setzen(view(ordner), view(link), view(text)), forms);
    PieceComposer composer(forms);
    // Twice, so that the second line reuses the tags made for the first.
    for (int round = 0; round < 2; ++round) {
        composer.begin(view(ordner), view(link), view(text));
        QByteArray written;
        std::string piece(std::size_t(room), '\0');
        while (!composer.finished()) {
            const std::size_t got = composer.next(piece.data(), piece.size());
            // Only the last piece may be short. The line "<p>" with room 80 gives 3 bytes and must
            // then be finished, while with room 1 it takes three full pieces.
            QVERIFY(got == piece.size() || composer.finished());
            // Just the first `got` bytes belong to this piece; behind them the buffer may still
            // hold bytes of an earlier one.
            written.append(piece.data(), qsizetype(got));
        }
        QCOMPARE(written, expected);

        // The whole line in one go, where the folder allows it, into exactly the room asked.
        composer.prepare(view(ordner), view(link));
        // `wholeRoom` is told the text's length but not its characters, and names differ in length
        // ("a" against "exclam"), so the room is an upper bound and `got` gives the real length.
        // Zero means the line can't be written whole, and the comparison is skipped.
        if (const std::size_t whole = composer.wholeRoom(std::size_t(text.size())); whole > 0) {
            std::string all(whole, '\0');
            const std::size_t got = composer.writeWhole(all.data(), view(text));
            QCOMPARE(QByteArray(all.data(), qsizetype(got)), expected);
        }
    }
}

void TestComposer::glyphNameOfEveryByte_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<QByteArray>("name");

    for (int byte = 0; byte < 256; ++byte) {
        // The expected name comes from the reference rule, never from `glyphName`, so the two are
        // truly compared. The conversion goes by size, which keeps the one-byte name of byte 0.
        const QByteArray name = QByteArray::fromStdString(referenceGlyphName(char(byte)));
        QTest::addRow("byte %d", byte) << byte << name;
    }
}

void TestComposer::glyphNameOfEveryByte()
{
    QFETCH(int, byte);
    QFETCH(QByteArray, name);

    const std::string_view glyph = glyphName(char(byte));
    QCOMPARE(QByteArray(glyph.data(), qsizetype(glyph.size())), name);

    // The composed tag must use the same name, with and without a folder.
    const std::string text(1, char(byte));
    QCOMPARE(bytes(setzen("", "", text)), "<p><img src=\"" + name + ".gif\">");
    QCOMPARE(bytes(setzen("d", "", text)), "<p><img src=\"d/" + name + ".gif\" border =\"0\">");
}

void TestComposer::vorbereitenSetsPieces_data()
{
    QTest::addColumn<QByteArray>("ordner");
    QTest::addColumn<QByteArray>("ende");

    QTest::newRow("empty folder") << QByteArray() << QByteArray(R"(.gif">)");
    QTest::newRow("folder") << QByteArray("sig") << QByteArray(R"(.gif" border ="0">)");
}

void TestComposer::vorbereitenSetsPieces()
{
    QFETCH(QByteArray, ordner);
    QFETCH(QByteArray, ende);

    // Leaves a line with a link and the ending for a folder behind, so that `vorbereiten` has
    // something to replace: the row with the empty folder must get back to the plain ending, and
    // both rows to a bare "<p>".
    setzen("alt", "link", "Vorher");
    vorbereiten(std::string_view(ordner.constData(), ordner.size()));
    QCOMPARE(bytes(zeile), QByteArray("<p>"));
    QCOMPARE(bytes(bildanfang), QByteArray(R"(<img src=")"));
    QCOMPARE(bytes(bildende), ende);
}

void TestComposer::leavesLineInZeile()
{
    const std::string &line = setzen("f", "l", "Ab");
    // Compares addresses, not contents: an equal copy would fail.
    QCOMPARE(&line, &zeile);
    QCOMPARE(
        bytes(zeile),
        QByteArray(
            R"(<p><a href=l><img src="f/acap.gif" border ="0"><img src="f/b.gif" border ="0"></a>)"));
    QCOMPARE(bytes(bildende), QByteArray(R"(.gif" border ="0">)"));
}

void TestComposer::composingAgainGivesSameLine()
{
    // A copy on purpose. A reference would follow `zeile` through the calls below, and the
    // comparisons at the end would hold the line against itself.
    const std::string first = setzen("sig", "x", "T\xFCr ist zu.");
    setzen("", "", "Etwas ganz anderes, viel L\xE4ngeres als vorher");
    setzen(std::string(200, 'o'), "", "Lang");
    // "si" is the beginning of "sig", so anything remembered for this folder must not be taken for
    // the one composed next.
    setzen("si", "", "");
    leeren();
    QCOMPARE(bytes(setzen("sig", "x", "T\xFCr ist zu.")), bytes(first));
    // The call before started from emptied pieces, this one finds the same folder and link already
    // in use; both must give the first line.
    QCOMPARE(bytes(setzen("sig", "x", "T\xFCr ist zu.")), bytes(first));
}

void TestComposer::longTextHasExactLength()
{
    // Every byte value, many times over: the line is the sum of its tags.
    std::string text;
    // 4000 rounds of 256 bytes make 1,024,000 characters.
    for (int round = 0; round < 4000; ++round)
        for (int byte = 0; byte < 256; ++byte)
            text += char(byte);

    const std::string ordner = "http://www.ruvo.example/sig/fr-sw20";
    // The parts outside the tags: "<p>", "<a href=", the link "l", ">" and "</a>", 17 bytes in
    // all. Each tag then adds 10 for its opening, the folder, 1 for the slash, the name and 18 for
    // the ending; with this folder of 35 bytes an 'a' takes 65.
    std::size_t expected = 3 + 8 + 1 + 1 + 4;
    for (char character : text)
        expected += 10 + ordner.size() + 1 + referenceGlyphName(character).size() + 18;

    const std::string &line = setzen(ordner, "l", text);
    QCOMPARE(line.size(), expected);
    // The s suffix makes the literal a std::string of full length; as a plain literal it would end
    // at the NUL and the check would stop right after the slash.
    QVERIFY(line.starts_with("<p><a href=l><img src=\"" + ordner + "/\0.gif\" border =\"0\">"s));
    QVERIFY(line.ends_with("<img src=\"" + ordner + "/\xFF.gif\" border =\"0\"></a>"s));

    // A line of some 70 MB goes to fresh memory taken in one go: every tag is in it.
    std::string whole = "<p><a href=l>";
    for (char character : text)
        whole +=
            "<img src=\"" + ordner + "/" + referenceGlyphName(character) + ".gif\" border =\"0\">";
    whole += "</a>";
    // `line` still refers to `zeile`, which is unchanged because nothing has been composed since.
    QVERIFY(line == whole);
}

void TestComposer::textsWithoutDataAreEmpty()
{
    // A default view points nowhere; it must compose like any other empty text.
    const std::string_view none;
    QCOMPARE(bytes(setzen(none, none, none)), QByteArray("<p>"));
    QCOMPARE(bytes(setzen(none, none, "A")), QByteArray(R"(<p><img src="acap.gif">)"));
}

void TestComposer::leerenEmptiesPieces()
{
    setzen("f", "l", "t");
    // Must clear all three strings, not just the line; the composition before makes sure that they
    // held something.
    leeren();
    QVERIFY(zeile.empty());
    QVERIFY(bildanfang.empty());
    QVERIFY(bildende.empty());
}

// Gives a main function without an application object, which these tests of plain strings do not
// need. The moc output is included below because the Q_OBJECT class is declared in this source and
// not in a header.
QTEST_APPLESS_MAIN(TestComposer)
#include "tst_composer.moc"
