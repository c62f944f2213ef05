// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/kerning.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QProcess>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

namespace {

QString fontFile(const QString &pattern)
{
    QProcess match;
    match.start(QStringLiteral("fc-match"),
                {QStringLiteral("-f"), QStringLiteral("%{file}"), pattern});
    match.waitForFinished();
    return QString::fromUtf8(match.readAllStandardOutput());
}

// Characters of code page 1252 whose pairs kern in many fonts, and a few that join or
// decompose: enough to show every way the figures could part, in a short run.
const QString characters = QStringLiteral("AVTWYLPFfiljo.,-'\"ÅÄÇéüß«»‚„…ŒŠ€1 \u00A0\u00AD");

// The kerning as Qt's own text layout sets it: each pair on a line of its own, held apart
// by non-joiners, less the first character's own advance.
QHash<QString, qreal> kerningOfTheLayout(const QString &file, int pixelSize)
{
    const int id = QFontDatabase::addApplicationFont(file);
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setStyleName(QRawFont(file, pixelSize).styleName());
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setKerning(true);
    // Where the character at `index` begins.
    const auto positionIn = [&font](const QString &text, int index) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e9);
        layout.endLayout();
        return line.cursorToX(index);
    };
    QHash<QString, qreal> kerning;
    for (const QChar first : characters) {
        for (const QChar second : characters) {
            if (first == u'\u00AD' || second == u'\u00AD')
                continue;
            const QString pair = QString(first) + QChar(0x200C) + second;
            const qreal value = positionIn(pair, 2) - positionIn(QString(first), 1);
            if (value != 0)
                kerning.insert(QString(first) + second, value);
        }
    }
    return kerning;
}

} // namespace

class TestKerning : public QObject
{
    Q_OBJECT

private slots:
    void equalsTheTextLayout_data();
    void equalsTheTextLayout();
    void measuresThePairsOfTheRenewedOnes();
};

void TestKerning::equalsTheTextLayout_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("pixelSize");
    // Whether Qt's layout takes the file itself: where another foundry's face has the
    // family's name, the layout takes that one, and only the file's own kerning is right.
    QTest::addColumn<bool>("layoutTakesTheFile");

    // The fonts the suite casts from, and a script face with many pairs.
    QTest::newRow("DejaVu Sans") << fontFile(QStringLiteral("DejaVu Sans")) << 48 << true;
    QTest::newRow("DejaVu Sans at an odd size")
        << fontFile(QStringLiteral("DejaVu Sans")) << 13 << true;
    QTest::newRow("DejaVu Sans ExtraLight")
        << fontFile(QStringLiteral("DejaVu Sans:style=ExtraLight")) << 48 << true;
    QTest::newRow("DejaVu Sans Oblique")
        << fontFile(QStringLiteral("DejaVu Sans:style=Oblique")) << 48 << true;
    QTest::newRow("Dancing Script, CFF")
        << fontFile(QStringLiteral("Dancing Script")) << 48 << true;
    QTest::newRow("Liberation Sans") << fontFile(QStringLiteral("Liberation Sans")) << 48 << true;
    QTest::newRow("Liberation Serif Bold")
        << fontFile(QStringLiteral("Liberation Serif:bold")) << 64 << true;
    QTest::newRow("Inter, variable") << fontFile(QStringLiteral("Inter")) << 48 << true;
    // The OpenType face of a family whose Type 1 face, of another foundry, has no kerning.
    QTest::newRow("Nimbus Roman, OpenType")
        << fontFile(QStringLiteral("Nimbus Roman:fontformat=CFF")) << 48 << false;
}

void TestKerning::equalsTheTextLayout()
{
    QFETCH(QString, file);
    QFETCH(int, pixelSize);
    QFETCH(bool, layoutTakesTheFile);

    QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    QHash<QString, qreal> measured;
    Kerning(file, 0, pixelSize)
        .measure(characters, characters, [&measured](QChar first, QChar second, qreal value) {
            measured.insert(QString(first) + second, value);
        });
    // "A" and "V" lean into each other in every one of these fonts.
    QVERIFY(measured.value(QStringLiteral("AV")) < 0);
    if (!layoutTakesTheFile)
        return;
    const QHash<QString, qreal> expected = kerningOfTheLayout(file, pixelSize);
    for (auto pair = expected.cbegin(); pair != expected.cend(); ++pair)
        QVERIFY2(measured.value(pair.key()) == pair.value(),
                 qPrintable(QStringLiteral("%1: %2, not %3")
                                .arg(pair.key())
                                .arg(measured.value(pair.key()))
                                .arg(pair.value())));
    QCOMPARE(measured.size(), expected.size());
}

void TestKerning::measuresThePairsOfTheRenewedOnes()
{
    // A cast of a few characters into a folder of many: their pairs with every other one,
    // each way, each once, as a cast of all of them measures them.
    const Kerning kerning(fontFile(QStringLiteral("DejaVu Sans")), 0, 48);
    const QString renewed = QStringLiteral("AT\u00AD");
    QHash<QString, qreal> whole;
    kerning.measure(characters, characters, [&whole](QChar first, QChar second, qreal value) {
        whole.insert(QString(first) + second, value);
    });
    whole.removeIf([&renewed](const QHash<QString, qreal>::iterator pair) {
        return !renewed.contains(pair.key()[0]) && !renewed.contains(pair.key()[1]);
    });
    QHash<QString, qreal> some;
    kerning.measure(renewed, characters, [&some](QChar first, QChar second, qreal value) {
        QVERIFY2(!some.contains(QString(first) + second), "a pair handed on twice");
        some.insert(QString(first) + second, value);
    });
    QVERIFY(some.contains(QStringLiteral("AV")) && some.contains(QStringLiteral("LT")));
    QCOMPARE(some, whole);
}

QTEST_MAIN(TestKerning)
#include "tst_kerning.moc"
