// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The line writer in-process: every kind of line it writes, where --satz places each
// picture, from metrics made here, and the sizes of a fitted line.

#include "cli/lineform.h"
#include "cli/linewriter.h"
#include "cli/output.h"
#include "cli/typesetline.h"
#include "clibase/failure.h"

#include <QTemporaryFile>
#include <QTest>

#include <string>

// Pins the markup of a line of pictures to the byte. Metrics made by hand feed TypesetLine, whose
// returned string is compared directly, while LineWriter writes through an Output into a temporary
// file that is read back. The builders of em lengths and of a fitted row's opening are called on
// their own and checked as plain text. The tables of rows carry std::string and LineOptions, which
// QTest columns accept only as declared metatypes.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(LineOptions)

namespace {

// Pictures of 10 pixels, 20 high: "a" without overhangs, "b" reaching 2 pixels to the left.
TypeMetrics metrics(double advance, double kerning)
{
    TypeMetrics made;
    made.base.pixelSize = 20;
    made.base.height = 20;
    // The three numbers are the advance, the overhang on the left and the one on the right, and
    // they add up to the picture's 10 pixels: 10 + 0 + 0 at an advance of 10, and 8 + 2 + 0 for
    // "b". An advance of 10.25 makes the right one -0.25, so the picture stays 10 wide.
    made.base.setPicture('a', {advance, 0, 10 - advance});
    made.base.setPicture('b', {8, 2, 0});
    made.base.setKerning('a', 'b', kerning);
    return made;
}

// Both stop short of the closing bracket, so that a test can still add a style or an alt
// attribute. The blank before the first equals sign of border belongs to the expected bytes.
constexpr std::string_view tagA = "<img src=\"f/a.gif\" border =\"0\" width=\"10\" height=\"20\"";
constexpr std::string_view tagB = "<img src=\"f/b.gif\" border =\"0\" width=\"10\" height=\"20\"";

std::string tag(std::string_view head, std::string_view margin = {})
{
    std::string made(head);
    // Without a margin there is no style attribute at all, not one of 0px: a row that expects the
    // bare tag also fails on a superfluous margin.
    if (!margin.empty())
        made += " style=\"margin-left:" + std::string(margin) + "px\"";
    return made + '>';
}

// Shown in full where a comparison fails.
QByteArray bytes(const std::string &text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// What the writer writes of `text`, in UTF-8.
QByteArray written(std::string_view folder, std::string_view link, const LineOptions &options,
                   std::string_view text)
{
    // If the file can't be opened, the text returned matches no expected line, so the row fails
    // visibly.
    QTemporaryFile file;
    if (!file.open())
        return "no file";
    {
        // Output works on the bare descriptor, which belongs to `file`. The inner block flushes
        // and then ends writer and output before anything is read back.
        Output output(file.handle(), Output::Encoding::Utf8);
        LineWriter lines(output, folder, link, options);
        lines.write(text);
        output.flush();
    }
    // Writing through the descriptor moved its offset, so reading has to start again from the
    // beginning.
    file.seek(0);
    return file.readAll();
}

LineOptions lineOptions(bool alternative, bool encoded, bool wholeWords,
                        PictureFormat format = PictureFormat::gif)
{
    // Options without a parameter here keep the defaults of LineOptions.
    LineOptions options;
    options.alternative = alternative;
    options.encodedAddresses = encoded;
    options.form.wholeWords = wholeWords;
    options.format = format;
    return options;
}

// Pictures of 10 pixels that advance by a quarter pixel more, and their offsets' pictures.
TypeMetrics onOffsets()
{
    TypeMetrics made = metrics(10.25, 0);
    // The entries stand for a quarter, a half and three quarters of a pixel, in this order; the
    // expected line finds them under v1, v2 and v3.
    for (int offset = 1; offset <= 3; ++offset)
        made.offsets.push_back(metrics(10.25, 0));
    return made;
}

} // namespace

// QTest runs the private slots in the order they are declared and takes a slot ending in _data as
// the table of rows for its namesake.
class TestLineWriter : public QObject
{
    Q_OBJECT

private slots:
    void satzMargins_data();
    void satzMargins();
    void satzAlternativeOnTheFirstPicture();
    void satzRefusesACharacterWithoutMetrics();
    void satzOnOffsets();
    void kindsOfLine_data();
    void kindsOfLine();
    void emLengths_data();
    void emLengths();
    void fittedRowOpening_data();
    void fittedRowOpening();
};

void TestLineWriter::satzMargins_data()
{
    QTest::addColumn<double>("advance");
    QTest::addColumn<double>("kerning");
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("expected");

    QTest::newRow("advances of whole pictures need no margin")
        << 10.0 << 0.0 << std::string("aa") << "<p>" + tag(tagA) + tag(tagA);
    // "b" stands at 10 and its picture starts 2 to the left, at 8, while the picture of "a" ends
    // at 10: the margin is 8 - 10 = -2.
    QTest::newRow("overhang on the left pulls the picture back")
        << 10.0 << 0.0 << std::string("ab") << "<p>" + tag(tagA) + tag(tagB, "-2");
    // Kerning moves "b" to 8.5 and its picture to 6.5, so the margin is 6.5 - 10 = -3.5.
    QTest::newRow("kerning in 64ths of a pixel, exactly")
        << 10.0 << -1.5 << std::string("ab") << "<p>" + tag(tagA) + tag(tagB, "-3.5");
    // In 64ths, the second picture belongs at 640.64, rounded to 641, one step past the first
    // one's end at 640: 1/64 = 0.015625. The third belongs at 1281.28, rounded to 1281, exactly
    // where the second ends (641 + 640). Rounding each margin of 0.64 by itself would give a step
    // both times and let the error grow along the line.
    QTest::newRow("off the grid, positions are rounded, never margins")
        << 10.01 << 0.0 << std::string("aaa")
        << "<p>" + tag(tagA) + tag(tagA, "0.015625") + tag(tagA);
    // The overhang of "b" pulls nothing back here, since no picture stands before it.
    QTest::newRow("one picture, no margin") << 10.0 << 0.0 << std::string("b") << "<p>" + tag(tagB);
}

void TestLineWriter::satzMargins()
{
    QFETCH(double, advance);
    QFETCH(double, kerning);
    QFETCH(std::string, text);
    QFETCH(std::string, expected);

    const TypeMetrics folder = metrics(advance, kerning);
    TypesetLine line(folder, "f", {}, sameBytes());
    QCOMPARE(bytes(line.line(text, false)), bytes(expected));
}

void TestLineWriter::satzAlternativeOnTheFirstPicture()
{
    const TypeMetrics folder = metrics(10, 0);
    TypesetLine line(folder, "f", "\"k.html\"", sameBytes());
    // The whole text goes to the first picture and an empty alt to the others. The link is passed
    // with its quotes and appears as given. Searching the constants for " width" puts each alt
    // between border and width, ahead of any style.
    const std::string expected = "<p><a href=\"k.html\">" +
                                 std::string(tagA).insert(tagA.find(" width"), " alt=\"ab\"") +
                                 '>' + std::string(tagB).insert(tagB.find(" width"), " alt=\"\"") +
                                 " style=\"margin-left:-2px\"></a>";
    QCOMPARE(bytes(line.line("ab", true, "ab")), bytes(expected));
}

void TestLineWriter::satzRefusesACharacterWithoutMetrics()
{
    const TypeMetrics folder = metrics(10, 0);
    TypesetLine line(folder, "f", {}, sameBytes());
    try {
        // "a" has metrics and "c" has none, so the refusal has to come from a later character than
        // the first. Reaching the next line means the line was set without complaint.
        line.line("ac", false);
        QFAIL("a line with a character without metrics was set");
    } catch (const Failure &failure) {
        QCOMPARE(failure.status, exitBadCharacter);
    }
}

// Each picture's place rounded to the quarter pixel, taken from the offset's folder that
// was cast there, on whole pixels; on a whole pixel again, the folder's own.
void TestLineWriter::satzOnOffsets()
{
    const TypeMetrics folder = onOffsets();
    TypesetLine line(folder, "f", {}, sameBytes());
    // Turns f/a.gif into f/v1/a.gif by replacing the slash before the name. The deduced return
    // type is a string by value, so the result doesn't refer to the local `head`.
    const auto tagIn = [](std::string_view offset) {
        std::string head(tagA);
        return head.replace(head.find("/a"), 1, "/" + std::string(offset) + "/");
    };
    // The places are 0, 10.25, 20.5, 30.75 and 41. The quarters choose the folder and the pictures
    // stand at 0, 10, 20 and 30, each ending where the next begins. The fifth stands at 41, one
    // pixel past the end at 40, hence its margin of 1.
    const std::string expected =
        "<p>" + tag(tagA) + tag(tagIn("v1")) + tag(tagIn("v2")) + tag(tagIn("v3")) + tag(tagA, "1");
    QCOMPARE(bytes(line.line("aaaaa", false)), bytes(expected));
}

void TestLineWriter::kindsOfLine_data()
{
    QTest::addColumn<std::string>("folder");
    QTest::addColumn<std::string>("link");
    QTest::addColumn<LineOptions>("options");
    QTest::addColumn<std::string>("text");
    QTest::addColumn<QByteArray>("expected");

    // LineWriter's tags carry no width or height, unlike those of TypesetLine above.
    const QByteArray a = "<img src=\"f/a.gif\" border =\"0\"";
    const QByteArray blank = "<img src=\"f/space.gif\" border =\"0\"";
    const QByteArray b = "<img src=\"f/b.gif\" border =\"0\"";
    QTest::newRow("plain") << std::string("f") << std::string("k.html")
                           << lineOptions(false, false, false) << std::string("a b")
                           << "<p><a href=k.html>" + a + ">" + blank + ">" + b + "></a>\n";
    // The text is one byte per character: E4 names auml.gif and becomes the two bytes C3 A4 in the
    // alt. Blanks at the ends are trimmed from the alt but still get their pictures.
    QTest::newRow("the text as the first picture's alt")
        << std::string("f") << std::string() << lineOptions(true, false, false)
        << std::string(" a&\"\xE4 ")
        << "<p>" + blank + " alt=\"a&amp;&quot;\xC3\xA4\">" + a + " alt=\"\">" +
               "<img src=\"f/&.gif\" border =\"0\" alt=\"\">" +
               "<img src=\"f/quote.gif\" border =\"0\" alt=\"\">" +
               "<img src=\"f/auml.gif\" border =\"0\" alt=\"\">" + blank + " alt=\"\">\n";
    QTest::newRow("addresses and link encoded")
        << std::string("f g") << std::string("a b") << lineOptions(false, true, false)
        << std::string("a")
        << QByteArray("<p><a href=a%20b><img src=\"f%20g/a.gif\" border =\"0\"></a>\n");
    // A line can break only at the wbr between the groups, so the blank stays with the word before
    // it.
    QTest::newRow("words whole, a group each with the blanks after it")
        << std::string("f") << std::string() << lineOptions(false, false, true)
        << std::string("a b")
        << "<p><span style=\"white-space:nowrap\">" + a + ">" + blank +
               "></span><wbr><span style=\"white-space:nowrap\">" + b + "></span>\n";
    // An empty folder puts no slash before the name, and the PNG tag has no border attribute.
    QTest::newRow("pictures of a PNG folder")
        << std::string() << std::string() << lineOptions(false, false, false, PictureFormat::png)
        << std::string("a") << QByteArray("<p><img src=\"a.png\">\n");
    // The paragraph and the link are written even so; with no picture there is nothing to carry an
    // alt and no group to open.
    QTest::newRow("an empty text")
        << std::string("f") << std::string("k.html") << lineOptions(true, false, true)
        << std::string() << QByteArray("<p><a href=k.html></a>\n");
}

void TestLineWriter::kindsOfLine()
{
    QFETCH(std::string, folder);
    QFETCH(std::string, link);
    QFETCH(LineOptions, options);
    QFETCH(std::string, text);
    QFETCH(QByteArray, expected);

    QCOMPARE(written(folder, link, options, text), expected);
}

void TestLineWriter::emLengths_data()
{
    QTest::addColumn<long>("steps"); // 64ths of a pixel, 100 pixels to the em
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("nothing") << 0L << QByteArray("0em");
    QTest::newRow("a step") << 1L << QByteArray("0.00015625em");
    QTest::newRow("a pixel") << 64L << QByteArray("0.01em");
    QTest::newRow("back by an em") << -6400L << QByteArray("-1em");
    // 6400 steps make an em, so 6496 is one em and 96 steps, which are 1.5 pixels or 0.015em.
    QTest::newRow("an em and a pixel and a half") << 6496L << QByteArray("1.015em");
}

void TestLineWriter::emLengths()
{
    QFETCH(long, steps);
    QFETCH(QByteArray, expected);

    std::string out;
    appendEm(out, steps);
    QCOMPARE(bytes(out), expected);
}

void TestLineWriter::fittedRowOpening_data()
{
    QTest::addColumn<long>("widestSteps");
    QTest::addColumn<int>("blankWidth");
    QTest::addColumn<QByteArray>("share"); // of the paragraph's width per cast pixel, cqw

    // 100 * 100 / (1000 + 0.5), cut to four decimals: never wider than the paragraph.
    QTest::newRow("a group of 1000 pixels") << 1000L * 64 << 5 << QByteArray("9.9950");
    // 99.5 + 0.5 is exactly 100 pixels, and 10000 / 100 gives the share.
    QTest::newRow("a group of 99.5 pixels") << 6368L << 5 << QByteArray("100.0000");
    // Half a pixel alone would give 20000; the divisor is held at one pixel or more, which also
    // keeps it from zero.
    QTest::newRow("no group, as wide as a pixel") << 0L << 5 << QByteArray("10000.0000");
}

void TestLineWriter::fittedRowOpening()
{
    QFETCH(long, widestSteps);
    QFETCH(int, blankWidth);
    QFETCH(QByteArray, share);

    // The leading colons reach the function under test, which the slot of the same name hides. A
    // blank of 5 pixels at 100 pixels to the em is the 0.05em of word-spacing.
    QCOMPARE(bytes(::fittedRowOpening(widestSteps, blankWidth)),
             "<span style=\"font-size:min(calc(var(--ruvo-massstab,1)*100px)," + share +
                 "cqw);line-height:0;word-spacing:0.05em\">");
}

QTEST_APPLESS_MAIN(TestLineWriter)

#include "tst_linewriter.moc"
