// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clibase/webcolour.h"

#include <QColor>
#include <QSet>
#include <QTest>

namespace {

// Checks webColour, which turns a colour name or a # code into a WebColour, in two ways. One test
// runs it over the union of its own name list and Qt's and compares each result with QColor. The
// other runs it over written texts whose results are given in the rows. The two helpers add those
// rows, and an empty rgb marks a text that must give no colour, whatever alpha the row carries.
void colour(const char *row, const QString &text, const QString &rgb, int alpha)
{
    QTest::newRow(row) << text << rgb << alpha;
}

void noColour(const char *row, const QString &text)
{
    QTest::newRow(row) << text << QString() << 0;
}

} // namespace

class TestWebColour : public QObject
{
    Q_OBJECT

private slots:
    void namesAsQtHasThem_data();
    void namesAsQtHasThem();
    void reads_data();
    void reads();
};

// Every name of either list: ours must give Qt's colour for each of Qt's names.
void TestWebColour::namesAsQtHasThem_data()
{
    QTest::addColumn<QString>("name");
    QSet<QString> names;
    for (const NamedWebColour &named : namedWebColours())
        names.insert(QString::fromLatin1(named.name));
    for (const QString &name : QColor::colorNames())
        names.insert(name);
    // A QSet has no fixed order, so sorting keeps the rows in the same order from run to run.
    QStringList sorted = names.values();
    sorted.sort();
    for (const QString &name : sorted)
        QTest::addRow("%s", qPrintable(name)) << name;
}

void TestWebColour::namesAsQtHasThem()
{
    QFETCH(QString, name);
    const std::optional<WebColour> ours = webColour(name);
    // A name that only Qt's list holds has its row too, and fails here if webColour does not know
    // it.
    QVERIFY(ours);
    const QColor qt = QColor::fromString(name);
    if (!qt.isValid()) {
        // CSS Level 4's one addition to the names Qt 6.4 knows.
        QCOMPARE(name, QStringLiteral("rebeccapurple"));
        QCOMPARE(ours->hexRgb(), QStringLiteral("#663399"));
        return;
    }
    QCOMPARE(ours->red, qt.red());
    QCOMPARE(ours->green, qt.green());
    QCOMPARE(ours->blue, qt.blue());
    QCOMPARE(ours->alpha, qt.alpha());
    QCOMPARE(ours->hexRgb(), qt.name(QColor::HexRgb));
}

// What a tool makes of an argument: #rrggbb and alpha, or no colour (an empty expectation).
void TestWebColour::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rgb");
    QTest::addColumn<int>("alpha");

    colour("three digits", "#fa0", "#ffaa00", 255);
    // Each digit is doubled: f, a, 0 and 8 become ff, aa, 00 and 88.
    colour("four digits, alpha last", "#fa08", "#ffaa00", 0x88);
    colour("six digits in mixed case", "#0A0b0C", "#0a0b0c", 255);
    // QColor reads eight digits with alpha first, so it could not serve as the reference here.
    colour("eight digits, alpha last", "#ffaa0080", "#ffaa00", 0x80);
    colour("name in capitals", "NAVY", "#000080", 255);
    colour("name with a blank", "Dark Blue", "#00008b", 255);
    colour("name between a tab and a blank", "\tred ", "#ff0000", 255);
    colour("transparent", "Transparent", "#000000", 0);
    colour("grey as gray", "slategrey", "#708090", 255);

    noColour("empty", "");
    noColour("hash alone", "#");
    noColour("five digits", "#12345");
    noColour("twelve digits", "#123456789abc");
    noColour("digits without hash", "ffaa00");
    // This text and the next three are seven characters long like #rrggbb, so a check of the
    // length alone would let them through.
    noColour("sign in a channel", "#ff+aff");
    noColour("0x in the channels", "#0x0x0x");
    noColour("blank after the digits", "#ffaa0 ");
    noColour("tab among the digits", "#ff\taa0");
    noColour("letter beyond f", "#ffg");
    // Cut to their low bytes these digits would read #abc, since U+0661 ends in 0x61.
    noColour("Arabic-Indic digits", "#\u0661\u0662\u0663");
    noColour("unknown name", "reddish");
    noColour("name and a newline", "red\n");
    noColour("name with an accent", "r\u00e9d");
    noColour("name and a letter of another script", "red\u4e00");
    // U+212A lower-cases to a plain k, so folding case by Unicode's rules would turn this into
    // black.
    noColour("name with the Kelvin sign for k", "blac\u212a");
    // 252 blanks and three letters make 255 characters, which are still read; one more blank makes
    // 256, which are refused.
    colour("name after 252 blanks", QString(252, u' ') + "red", "#ff0000", 255);
    noColour("name after 253 blanks", QString(253, u' ') + "red");
}

void TestWebColour::reads()
{
    QFETCH(QString, text);
    QFETCH(QString, rgb);
    QFETCH(int, alpha);
    const std::optional<WebColour> colour = webColour(text);
    if (rgb.isEmpty()) {
        // The message may be built even when the check passes, so it must not read an empty
        // optional.
        QVERIFY2(!colour, qPrintable(colour ? colour->hexRgb() : QString()));
        return;
    }
    QVERIFY(colour);
    QCOMPARE(colour->hexRgb(), rgb);
    QCOMPARE(colour->alpha, alpha);
    QCOMPARE(colour->isOpaque(), alpha == 255);
}

QTEST_GUILESS_MAIN(TestWebColour)
#include "tst_webcolour.moc"
