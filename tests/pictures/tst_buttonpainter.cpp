// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "buttonpixels.h"
#include "resourcefile.h"
#include "toolkit/buttonpainter.h"

#include <QPainter>
#include <QRegion>
#include <QTest>

#include <array>

using namespace buttonpixels;

namespace {

constexpr QRgb sentinel = qRgb(1, 2, 3); // no part of a button is drawn in it

// The size is in pixels rather than points, so the text height does not follow the screen's
// resolution. The layout tests depend on it: they expect a caption 13 pixels high.
QFont windowFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}

// Turns one row of the shared button table into the painter's input. Glyph, margin, spacing,
// caption and font all go into the layout, so a change here moves the positions that layout() and
// shownPart() expect.
PictureButtonLook lookOf(const Button &button)
{
    PictureButtonLook look;
    look.glyph = QImage(resourcePath(QString::fromLatin1(button.strip)));
    look.numGlyphs = stripCells;
    look.margin = button.margin;
    look.spacing = 4;
    look.caption = QString::fromLatin1(button.name);
    look.font = windowFont();
    return look;
}

QImage painted(QSize size, const PictureButtonLook &look, PictureButtonState state,
               const QPalette &palette)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels. Filling it with the sentinel makes any spot the painter
    // skips show up as a difference instead of passing by luck.
    image.fill(sentinel);
    QPainter painter(&image);
    paintPictureButton(painter, QRect(QPoint(0, 0), size), look, state, palette);
    return image;
}

// A strip of four small cells, each a flat colour with its own transparent corner.
QImage fixtureStrip(QSize cell, const std::array<QRgb, 4> &grounds, const std::array<QRgb, 4> &keys)
{
    QImage strip(cell.width() * stripCells, cell.height(), QImage::Format_RGB32);
    for (int i = 0; i < stripCells; ++i) {
        for (int y = 0; y < cell.height(); ++y) {
            for (int x = 0; x < cell.width(); ++x)
                strip.setPixel(i * cell.width() + x, y, grounds[i]);
        }
        // The bottom-left pixel of each cell carries the key, the colour that
        // transparentColourPerCell() expects to be replaced by the button face throughout that
        // cell.
        strip.setPixel(i * cell.width(), cell.height() - 1, keys[i]);
    }
    return strip;
}

} // namespace

// Checks the painter in two stages: first where layoutPictureButton() puts the cell and caption,
// then which pixels paintPictureButton() leaves in an image. Qt Test runs the private slots as
// test functions and pairs each one with the slot of the same name ending in _data, whose rows it
// fetches by column name. A column's type and name must therefore match in both slots, and a
// renamed test needs its data slot renamed too.
class TestButtonPainter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void layoutEdgeCases_data();
    void layoutEdgeCases();
    void shownPart_data();
    void shownPart();
    void pixels_data();
    void pixels();
    void transparentCorner_data();
    void transparentCorner();
    void transparentColourPerCell_data();
    void transparentColourPerCell();
    void focusMarks();
    void cutOffAtTheEdges();
    void captionShowsWhenThereIsRoom();

private:
    // Filled by initTestCase(), which Qt Test runs before the other slots. Painted and expected
    // images both take their colours from it, so they can be compared exactly.
    QPalette palette;
};

void TestButtonPainter::initTestCase()
{
    palette = windowsPalette();
    QCOMPARE(palette.color(QPalette::Button), QColor(212, 208, 200)); // clBtnFace
    // QImage reports a file it cannot load only by being null. Checking here names the strip at
    // fault, instead of letting the later tests fail on sizes and pixels.
    for (const Button &button : buttons)
        QVERIFY2(!lookOf(button).glyph.isNull(), button.strip);
}

void TestButtonPainter::layout_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("pose");

    // Rows hold an index and an int, which Qt Test can store without registering further types;
    // the tests cast the int back to Pose. pixels_data() reuses these rows, so both tests cover
    // the same combinations.
    for (int b = 0; b < int(buttons.size()); ++b) {
        for (Pose pose : poses)
            QTest::addRow("%s %s", buttons[b].name, poseName(pose)) << b << int(pose);
    }
}

void TestButtonPainter::layout()
{
    QFETCH(int, button);
    QFETCH(int, pose);
    const Button &b = buttons[button];

    const PictureButtonLayout placed = layoutPictureButton(b.size, lookOf(b), stateOf(Pose(pose)));
    QCOMPARE(placed.cell.topLeft(), cellOrigin(b, Pose(pose)));
    // The table's captionTop applies to the resting pose only; for other poses just the cell's
    // origin and the check below apply.
    if (Pose(pose) == Pose::AtRest) {
        QCOMPARE(placed.caption.top(), b.captionTop);
        QCOMPARE(placed.caption.height(), 13);
    }
    // Every caption box starts below the button, so no caption is ever seen.
    QVERIFY(placed.caption.top() >= b.size.height());
}

void TestButtonPainter::layoutEdgeCases_data()
{
    QTest::addColumn<QSize>("button");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("down");
    QTest::addColumn<QPoint>("cellAt");
    QTest::addColumn<int>("captionTop");

    const QString caption = QStringLiteral("Knopf");
    // Cell 20, gap 4 and text 13 make a block 37 high. Of the 60 - 37 = 23 rows left over, 12 go
    // above, so the cell starts at 12 and the caption at 12 + 20 + 4 = 36.
    QTest::newRow("small cell centred with its caption")
        << QSize(40, 60) << QSize(20, 20) << -1 << caption << false << QPoint(10, 12) << 36;
    // The cell is larger than the button, so its origin is negative. No gap is added for an empty
    // caption, so the caption's top is the cell's bottom edge, 169.
    QTest::newRow("without a caption the cell is centred alone")
        << QSize(113, 161) << QSize(119, 175) << -1 << QString() << false << QPoint(-2, -6)
        << -6 + 175;
    // The inner area starts 2 pixels in, so a margin of 5 puts the cell at 7 and the caption at 7
    // + 20 + 4 = 31. Only -1 asks for centring; 0 is a real margin.
    QTest::newRow("a margin counts from the inner area's top")
        << QSize(40, 60) << QSize(20, 20) << 5 << caption << false << QPoint(10, 7) << 31;
    // Across, 41 - 20 = 21 splits into 11 on the left and 10 on the right. Down, 62 - 37 = 25
    // splits into 13 above and 12 below.
    QTest::newRow("odd room left over goes to the left and top")
        << QSize(41, 62) << QSize(20, 20) << -1 << caption << false << QPoint(11, 13) << 37;
    // A margin of 0 would rest the cell at y = 2; being down adds one pixel, giving 3, and the
    // caption follows at 3 + 86 + 4 = 93.
    QTest::newRow("held down without the focus moves the resting place")
        << QSize(105, 81) << QSize(106, 86) << 0 << caption << true << QPoint(1, 3) << 93;
}

void TestButtonPainter::layoutEdgeCases()
{
    QFETCH(QSize, button);
    QFETCH(QSize, cell);
    QFETCH(int, margin);
    QFETCH(QString, caption);
    QFETCH(bool, down);
    QFETCH(QPoint, cellAt);
    QFETCH(int, captionTop);

    PictureButtonLook look;
    // The strip is as wide as all its cells together, since the layout has to get the cell's width
    // back from the strip and numGlyphs. Spacing keeps its default, which the expected caption
    // tops take to be 4.
    look.glyph = QImage(cell.width() * stripCells, cell.height(), QImage::Format_RGB32);
    look.glyph.fill(Qt::gray);
    look.numGlyphs = stripCells;
    look.margin = margin;
    look.caption = caption;
    look.font = windowFont();

    const PictureButtonLayout placed = layoutPictureButton(button, look, {down, false});
    QCOMPARE(placed.cell, QRect(cellAt, cell));
    QCOMPARE(placed.caption.top(), captionTop);
}

void TestButtonPainter::shownPart_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QRect>("cellShown");
    QTest::addColumn<QRect>("frameShown");

    // A QRect made from two points includes both corners, so (2, 15) to (114, 174) is 113 by 160
    // pixels. The frame rectangles are given as x, y, width and height instead.
    QTest::newRow("BitBtn1: all but the bottom row")
        << 0 << QRect(QPoint(2, 15), QPoint(114, 174)) << QRect(0, 160, 113, 1);
    QTest::newRow("BitBtn2: all but the two bottom rows")
        << 1 << QRect(QPoint(3, 14), QPoint(91, 132)) << QRect(0, 119, 89, 2);
    QTest::newRow("BitBtn3: all but the two top rows")
        << 2 << QRect(QPoint(0, 0), QPoint(104, 82)) << QRect(0, 0, 105, 2);
    QTest::newRow("BitBtn4: all but the two top rows")
        << 3 << QRect(QPoint(0, 0), QPoint(104, 78)) << QRect(0, 0, 105, 2);
}

void TestButtonPainter::shownPart()
{
    QFETCH(int, button);
    QFETCH(QRect, cellShown);
    QFETCH(QRect, frameShown);
    const Button &b = buttons[button];

    const QRect bounds(QPoint(0, 0), b.size);
    const QRect cell = layoutPictureButton(b.size, lookOf(b), stateOf(Pose::AtRest)).cell;
    // Clips the cell to the button, then shifts the result into the cell's own coordinates. With
    // BitBtn1's cell at (-2, -15), the button's corner (0, 0) becomes (2, 15).
    QCOMPARE((cell & bounds).translated(-cell.topLeft()), cellShown);
    QCOMPARE(QRegion(bounds).subtracted(cell), QRegion(frameShown));
}

void TestButtonPainter::pixels_data()
{
    layout_data();
}

void TestButtonPainter::pixels()
{
    QFETCH(int, button);
    QFETCH(int, pose);
    const Button &b = buttons[button];
    const PictureButtonLook look = lookOf(b);

    // The expected image is built by the test helpers from the same strip and palette, and
    // firstDifference() returns an empty string when the two images agree.
    const QImage expected = expectedButton(b, look.glyph, Pose(pose), palette);
    const QString difference =
        firstDifference(painted(b.size, look, stateOf(Pose(pose)), palette), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestButtonPainter::transparentCorner_data()
{
    QTest::addColumn<int>("pose");
    QTest::addColumn<QList<QPoint>>("facePixels");
    QTest::addColumn<QList<QPoint>>("picturePixels");

    // At rest the cell starts at (-2, -15), so button pixel (0, 159) is cell pixel (2, 174), in
    // the cell's bottom row. The picture pixels next to it prove that the transparent area ends
    // there.
    QTest::newRow("BitBtn1 at rest: two pixels")
        << int(Pose::AtRest) << QList<QPoint>{{0, 159}, {1, 159}}
        << QList<QPoint>{{2, 159}, {0, 158}, {1, 158}};
    QTest::newRow("BitBtn1 held down: four pixels")
        << int(Pose::HeldDown) << QList<QPoint>{{0, 159}, {1, 159}, {0, 160}, {1, 160}}
        << QList<QPoint>{{2, 159}, {2, 160}, {0, 158}};
}

void TestButtonPainter::transparentCorner()
{
    QFETCH(int, pose);
    QFETCH(QList<QPoint>, facePixels);
    QFETCH(QList<QPoint>, picturePixels);
    const Button &b = buttons[0];

    const QImage image = painted(b.size, lookOf(b), stateOf(Pose(pose)), palette);
    const QColor face = palette.color(QPalette::Button);
    for (const QPoint &at : facePixels)
        QCOMPARE(QColor(image.pixel(at)), face);
    for (const QPoint &at : picturePixels)
        QVERIFY(QColor(image.pixel(at)) != face);
}

void TestButtonPainter::transparentColourPerCell_data()
{
    QTest::addColumn<bool>("down");
    QTest::addColumn<QList<QPoint>>("facePixels");
    QTest::addColumn<QList<QPoint>>("keptPixels");

    // Cell 1 carries its key inside too, and a colour one step from it; cell 3 carries cell 1's
    // key, which is not transparent there.
    QTest::newRow("at rest, cell 1")
        << false << QList<QPoint>{{0, 4}, {2, 1}} << QList<QPoint>{{3, 1}, {1, 4}};
    QTest::newRow("held down, cell 3")
        << true << QList<QPoint>{{0, 4}, {1, 2}} << QList<QPoint>{{4, 1}, {1, 4}};
}

void TestButtonPainter::transparentColourPerCell()
{
    QFETCH(bool, down);
    QFETCH(QList<QPoint>, facePixels);
    QFETCH(QList<QPoint>, keptPixels);

    const QSize cell(6, 5);
    const QRgb restKey = qRgb(200, 0, 0);
    const QRgb downKey = qRgb(0, 200, 0);
    PictureButtonLook look;
    look.glyph =
        fixtureStrip(cell, {qRgb(10, 20, 30), qRgb(90, 90, 90), qRgb(40, 50, 60), qRgb(90, 90, 90)},
                     {restKey, qRgb(1, 1, 1), downKey, qRgb(1, 1, 1)});
    // Cell pixel (2, 1) matches the key exactly and must turn into the face. Its neighbour differs
    // by one in blue and must stay, which rules out matching with a tolerance.
    look.glyph.setPixel(2, 1, restKey);
    look.glyph.setPixel(3, 1, qRgb(200, 0, 1));
    // The third cell starts at x = 12, so this is its pixel (1, 2). The resting key set at (4, 1)
    // must survive, which fails if one cell's key is applied to the whole strip.
    look.glyph.setPixel(2 * cell.width() + 1, 2, downKey);
    look.glyph.setPixel(2 * cell.width() + 4, 1, restKey);
    look.numGlyphs = stripCells;
    look.margin = 0;

    // Larger than the 6 by 5 cell, so that the probed pixels lie inside the button and are not cut
    // off.
    const QSize size(14, 12);
    const PictureButtonState state{down, false};
    const QImage image = painted(size, look, state, palette);
    // Probing relative to the laid out origin keeps the same cell coordinates valid in both
    // states, although the cell moves when held down.
    const QPoint origin = layoutPictureButton(size, look, state).cell.topLeft();
    const int index = down ? heldDownCell : restingCell;
    for (const QPoint &at : facePixels)
        QCOMPARE(QColor(image.pixel(origin + at)), palette.color(QPalette::Button));
    for (const QPoint &at : keptPixels) {
        const QRgb source = look.glyph.pixel(index * cell.width() + at.x(), at.y());
        QCOMPARE(QColor(image.pixel(origin + at)), QColor(source));
    }
}

void TestButtonPainter::focusMarks()
{
    // No picture: the face, the frames and the dotted rectangle alone.
    const QSize size(20, 14);
    PictureButtonLook look;
    look.font = windowFont();
    const PictureButtonState focused{false, true};
    // The dots are inverted after the frames are drawn, because inversion works on the colours
    // already in the image.
    QImage expected = framed(size, focused, palette);
    invertFocusDots(expected);
    const QImage image = painted(size, look, focused, palette);
    const QString difference = firstDifference(image, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    // The dots invert the face: (212, 208, 200) becomes (43, 47, 55).
    QCOMPARE(QColor(image.pixel(4, 4)), QColor(43, 47, 55));
    // The pixel beside a dot keeps the face colour, so a solid focus line would fail here.
    QCOMPARE(QColor(image.pixel(5, 4)), palette.color(QPalette::Button));
    QCOMPARE(QColor(image.pixel(0, 7)), QColor(Qt::black));
}

void TestButtonPainter::cutOffAtTheEdges()
{
    // Held down, BitBtn1's cell overlaps every edge of the button.
    const Button &b = buttons[0];
    const PictureButtonLook look = lookOf(b);
    const PictureButtonState state = stateOf(Pose::HeldDown);
    // The offset leaves sentinel pixels on all four sides of the button, so painting past any edge
    // can be seen.
    const QRect rect(QPoint(30, 40), b.size);

    QImage canvas(200, 240, QImage::Format_RGB32);
    canvas.fill(sentinel);
    {
        // The inner scope ends the painter before the canvas is read.
        QPainter painter(&canvas);
        paintPictureButton(painter, rect, look, state, palette);
    }
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (!rect.contains(x, y) && canvas.pixel(x, y) != (sentinel | 0xFF000000u))
                QFAIL(qPrintable(
                    QStringLiteral("painted outside the button at (%1, %2)").arg(x).arg(y)));
        }
    }
    // The copy starts at (0, 0) again, so it must equal the same button painted at the origin:
    // position may not affect the result.
    const QString difference =
        firstDifference(canvas.copy(rect), painted(b.size, look, state, palette));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestButtonPainter::captionShowsWhenThereIsRoom()
{
    // The captions of the window's buttons are out of sight because of the pictures' sizes,
    // not because captions go undrawn.
    PictureButtonLook look;
    look.glyph = QImage(8, 8, QImage::Format_RGB32);
    look.glyph.fill(Qt::white);
    look.glyph.setPixel(1, 1,
                        qRgb(0, 0, 200)); // keeps white from being the transparent colour alone
    look.numGlyphs = 1;
    look.caption = QStringLiteral("BitBtn1");
    look.font = windowFont();
    const QSize size(80, 50);
    const QImage image = painted(size, look, {}, palette);
    const QRect box = layoutPictureButton(size, look, {}).caption;
    // The whole caption box has to lie above the button's bottom edge, or the count below would
    // read pixels outside the image.
    QVERIFY(box.bottom() < size.height());

    int inked = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (QColor(image.pixel(x, y)) != palette.color(QPalette::Button))
                ++inked;
        }
    }
    // A threshold rather than an exact count, as the number of inked pixels depends on how the
    // font is rendered.
    QVERIFY2(inked > 10, qPrintable(QString::number(inked)));
}

// Supplies main() with the application object that fonts and text drawing need. The moc include
// after it is required because a Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestButtonPainter)
#include "tst_buttonpainter.moc"
