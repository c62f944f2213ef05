// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The line writer in-process: where --satz places each picture, from metrics made here.

#include "cli/typesetline.h"
#include "clibase/failure.h"

#include <QTest>

#include <string>

Q_DECLARE_METATYPE(std::string)

namespace {

// Pictures of 10 pixels, 20 high: "a" without overhangs, "b" reaching 2 pixels to the left.
TypeMetrics metrics(double advance, double kerning)
{
    TypeMetrics made;
    made.base.pixelSize = 20;
    made.base.height = 20;
    made.base.setPicture('a', {advance, 0, 10 - advance});
    made.base.setPicture('b', {8, 2, 0});
    made.base.setKerning('a', 'b', kerning);
    return made;
}

constexpr std::string_view tagA = "<img src=\"f/a.gif\" border =\"0\" width=\"10\" height=\"20\"";
constexpr std::string_view tagB = "<img src=\"f/b.gif\" border =\"0\" width=\"10\" height=\"20\"";

std::string tag(std::string_view head, std::string_view margin = {})
{
    std::string made(head);
    if (!margin.empty())
        made += " style=\"margin-left:" + std::string(margin) + "px\"";
    return made + '>';
}

// Shown in full where a comparison fails.
QByteArray bytes(const std::string &text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace

class TestLineWriter : public QObject
{
    Q_OBJECT

private slots:
    void satzMargins_data();
    void satzMargins();
    void satzAlternativeOnTheFirstPicture();
    void satzRefusesACharacterWithoutMetrics();
};

void TestLineWriter::satzMargins_data()
{
    QTest::addColumn<double>("advance");
    QTest::addColumn<double>("kerning");
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("expected");

    QTest::newRow("advances of whole pictures need no margin")
        << 10.0 << 0.0 << std::string("aa") << "<p>" + tag(tagA) + tag(tagA);
    QTest::newRow("overhang on the left pulls the picture back")
        << 10.0 << 0.0 << std::string("ab") << "<p>" + tag(tagA) + tag(tagB, "-2");
    QTest::newRow("kerning in 64ths of a pixel, exactly")
        << 10.0 << -1.5 << std::string("ab") << "<p>" + tag(tagA) + tag(tagB, "-3.5");
    QTest::newRow("off the grid, positions are rounded, never margins")
        << 10.01 << 0.0 << std::string("aaa")
        << "<p>" + tag(tagA) + tag(tagA, "0.015625") + tag(tagA);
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
        line.line("ac", false);
        QFAIL("a line with a character without metrics was set");
    } catch (const Failure &failure) {
        QCOMPARE(failure.status, exitBadCharacter);
    }
}

QTEST_APPLESS_MAIN(TestLineWriter)

#include "tst_linewriter.moc"
