// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "strips.h"

#include "paintkit.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>

using namespace paintkit;

namespace {

// Paints button pictures as strips of four equal cells in a row, one strip for each switch and one
// for the STOP button. A strip starts out white. Painting then goes cell by cell through a clipped
// and shifted painter, so the drawing code works in coordinates that start at the cell's own
// corner. The look of a cell follows from its index, and the layers go on from the background up
// to the highlights, because later ones cover earlier ones. Key-coloured pixels are set after a
// cell is painted, since the background fill would cover them.
constexpr int cellCount = 4;
constexpr int restingCell = 0;
constexpr int disabledCell = 1;
constexpr int heldDownCell = 2;
constexpr int unusedCell = 3;

// A new QImage holds undefined pixels, so the fill is needed: the main switch leaves one cell
// unpainted and another nearly so, and both must come out white. For the main switch the strip is
// 4 * 119 = 476 pixels wide.
QImage blankStrip(QSize cell)
{
    QImage strip(cell.width() * cellCount, cell.height(), QImage::Format_RGB32);
    strip.fill(Qt::white);
    return strip;
}

QRect cellRect(QSize cell, int index)
{
    return QRect(QPoint(index * cell.width(), 0), cell);
}

// A painter on one cell, with the cell's top-left at the origin and nothing outside it.
void paintCell(QImage &strip, QSize cell, int index, const auto &draw)
{
    // The clip is set before the shift because its rectangle is in strip coordinates. In the other
    // order, cell 2 of the main switch would be clipped at x 476 instead of 238, beyond the strip.
    // The clip keeps shadows and glows out of the neighbouring cells. Each call has its own
    // painter, so pens, hints and transforms left behind by draw do not reach the next cell, and
    // painting has ended when the call returns.
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(cellRect(cell, index));
    painter.translate(index * cell.width(), 0);
    draw(painter);
}

// The main switch: a signal lamp over the name plate.
constexpr QSize mainSwitchCell(119, 175);
constexpr QRgb charcoal = qRgb(50, 50, 50);
constexpr QRgb mainSwitchRestKey = qRgb(252, 18, 252);
constexpr QRgb mainSwitchDownKey = qRgb(255, 0, 255);
// Only columns 2 to 114 and rows 15 to 174 of a cell show on the button.
constexpr QPointF lampCentre(58, 62);
// The three radii must shrink in this order, as each disc is painted over the one before. That
// leaves 6.5 pixels of chrome and 3.5 pixels of inner slope visible around the glass.
constexpr double bezelRadius = 33;
constexpr double lipRadius = 26.5;
constexpr double glassRadius = 23;
// Centred under the lamp: 9 + 98 / 2 = 58, the x of lampCentre. Moving one means moving the other.
constexpr QRectF namePlate(9, 116, 98, 40);

void drawBezel(QPainter &p)
{
    QPainterPath rim;
    rim.addEllipse(lampCentre, bezelRadius, bezelRadius);
    dropShadow(p, rim, QPointF(2.5, 3.5), 5, QColor(0, 0, 0, 190));

    // A conical gradient closes on itself, so the first and last stops share a colour. Different
    // ones would show as a hard seam at 125 degrees.
    QConicalGradient chrome(lampCentre, 125);
    chrome.setColorAt(0.00, QColor(248, 248, 250));
    chrome.setColorAt(0.18, QColor(150, 152, 158));
    chrome.setColorAt(0.38, QColor(214, 216, 220));
    chrome.setColorAt(0.55, QColor(92, 94, 100));
    chrome.setColorAt(0.78, QColor(190, 192, 198));
    chrome.setColorAt(1.00, QColor(248, 248, 250));
    p.setPen(QPen(QColor(22, 22, 24), 1.2));
    p.setBrush(chrome);
    p.drawEllipse(lampCentre, bezelRadius, bezelRadius);

    // The inner slope of the ring faces the other way, so it is lit at the lower right.
    QLinearGradient slope(lampCentre - QPointF(lipRadius, lipRadius),
                          lampCentre + QPointF(lipRadius, lipRadius));
    slope.setColorAt(0, QColor(60, 62, 66));
    slope.setColorAt(1, QColor(225, 226, 230));
    p.setPen(QPen(QColor(30, 30, 32), 1.0));
    p.setBrush(slope);
    p.drawEllipse(lampCentre, lipRadius, lipRadius);
}

// An open zigzag, symmetric about the lamp's centre. With left at 47 it starts at (44, 71), rises
// to (47, 63), then takes six steps of 22 / 6 pixels. Odd steps go up to y 58 and even ones back
// to y 63, which makes three peaks. It ends at x 69 and drops to (72, 71).
QPainterPath filament()
{
    QPainterPath wire;
    const double left = lampCentre.x() - 11;
    wire.moveTo(left - 3, lampCentre.y() + 9);
    wire.lineTo(left, lampCentre.y() + 1);
    for (int i = 1; i <= 6; ++i)
        wire.lineTo(left + i * 22.0 / 6, lampCentre.y() + (i % 2 ? -4.0 : 1.0));
    wire.lineTo(left + 25, lampCentre.y() + 9);
    return wire;
}

void drawGlass(QPainter &p, bool lit)
{
    // The third argument is the focal point, where the first stop sits. Up and to the left of the
    // centre, it makes the glass look lit from there. It lies about 9 pixels out, well inside the
    // radius of 23.
    QRadialGradient body(lampCentre, glassRadius, lampCentre - QPointF(6, 7));
    if (lit) {
        body.setColorAt(0.00, QColor(236, 255, 214));
        body.setColorAt(0.35, QColor(110, 246, 96));
        body.setColorAt(0.80, QColor(28, 182, 44));
        body.setColorAt(1.00, QColor(10, 118, 26));
    } else {
        body.setColorAt(0.00, QColor(52, 120, 60));
        body.setColorAt(0.55, QColor(16, 64, 26));
        body.setColorAt(1.00, QColor(4, 26, 9));
    }
    p.setPen(QPen(QColor(8, 20, 10), 1.0));
    p.setBrush(body);
    p.drawEllipse(lampCentre, glassRadius, glassRadius);

    // Rings of the moulded lens.
    p.setBrush(Qt::NoBrush);
    // Each ring is a light circle with a dark one shifted down and right, which reads as a ridge.
    // The brush is off here, as a filled circle would cover the body. The largest ring, shifted,
    // reaches about 20 pixels out and stays inside the glass.
    for (double r : {8.0, 13.5, 19.0}) {
        p.setPen(QPen(lit ? QColor(255, 255, 220, 60) : QColor(120, 200, 130, 34), 1.0));
        p.drawEllipse(lampCentre, r, r);
        p.setPen(QPen(QColor(0, 30, 0, lit ? 40 : 60), 1.0));
        p.drawEllipse(lampCentre + QPointF(0.7, 0.9), r, r);
    }

    const QPainterPath wire = filament();
    if (lit) {
        // The wire is an open line, so the stroker first turns it into an outline 5 pixels wide
        // that has an area to cast a halo. With no offset the halo lies evenly around the wire.
        // The two strokes that follow put a narrow, nearly white core on a wider yellow line.
        QPainterPathStroker stroker;
        stroker.setWidth(5);
        dropShadow(p, stroker.createStroke(wire), QPointF(0, 0), 4, QColor(255, 246, 150, 230));
        p.setPen(QPen(QColor(255, 220, 90), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(wire);
        p.setPen(QPen(QColor(255, 255, 236), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(wire);
    } else {
        p.setPen(QPen(QColor(12, 34, 16), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(wire);
        p.setPen(QPen(QColor(70, 110, 74, 120), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(wire.translated(-0.6, -0.6));
    }

    // The window's reflection on the dome, and a weaker one opposite.
    p.save();
    // Shifting before rotating tilts the ellipse about its own centre. The restore below is needed
    // because the second reflection is again placed in cell coordinates.
    p.translate(lampCentre + QPointF(-8, -10));
    p.rotate(-35);
    QRadialGradient shine(QPointF(0, 0), 9);
    shine.setColorAt(0, QColor(255, 255, 255, lit ? 235 : 200));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(QPointF(0, 0), 10, 5.5);
    p.restore();
    QRadialGradient bounce(lampCentre + QPointF(10, 12), 7);
    bounce.setColorAt(0, QColor(255, 255, 255, lit ? 90 : 55));
    bounce.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(bounce);
    p.drawEllipse(lampCentre + QPointF(10, 12), 7, 4.5);
}

void drawNamePlate(QPainter &p, Noise &noise)
{
    metalPlate(p, namePlate, 3, QColor(196, 198, 200), noise);
    const double inset = 6;
    const std::array<QPointF, 4> corners = {namePlate.topLeft() + QPointF(inset, inset),
                                            namePlate.topRight() + QPointF(-inset, inset),
                                            namePlate.bottomLeft() + QPointF(inset, -inset),
                                            namePlate.bottomRight() + QPointF(-inset, -inset)};
    // Matched by index to the corners above, so both arrays and the loop must keep the same
    // length. The differing angles stop the four screws from looking like copies.
    const std::array<double, 4> slotAngles = {28, -52, 75, 12};
    for (int i = 0; i < 4; ++i)
        brassScrew(p, corners[i], 3.6, slotAngles[i]);
    // Moving both the top and the bottom by 1 shifts the text down one pixel without changing the
    // height it is centred in.
    engravedText(p, namePlate.adjusted(0, 1, 0, 1), Qt::AlignCenter,
                 QStringLiteral("Hauptschalter"),
                 requireFont(QStringLiteral("Liberation Sans"), 12, QFont::Bold),
                 QColor(128, 16, 18), QColor(255, 255, 255, 170));
}

// The background fill comes first because it covers the whole cell. The glows go under the bezel,
// so their light shows around the lamp and not on it. The lit and unlit cells start their noise
// from different fixed numbers.
void drawMainSwitch(QPainter &p, bool lit)
{
    p.fillRect(QRect(QPoint(0, 0), mainSwitchCell), QColor(charcoal));
    groove(p, QRectF(5.5, 19.5, 106, 151), 7, QColor(charcoal));
    if (lit) {
        glow(p, lampCentre, 62, QColor(255, 236, 120, 150));
        glow(p, lampCentre, 42, QColor(200, 255, 140, 120));
    }
    drawBezel(p);
    drawGlass(p, lit);
    Noise noise(lit ? 31 : 17);
    drawNamePlate(p, noise);
}

// The STOP button: a red mushroom button over its plate.
constexpr QSize stopCell(97, 133);
constexpr QRgb amber = qRgb(208, 135, 30);
constexpr QRgb stopRestKey = qRgb(137, 137, 137);
constexpr QRgb stopOtherKey = qRgb(124, 134, 152);
// Only columns 3 to 91 and rows 14 to 132 of a cell show on the button.
constexpr QPointF stopCentre(47, 56);
// The collar leaves a 6 pixel ring around the raised cap. The plate below is centred on the same
// axis: 21 + 52 / 2 = 47, the x of stopCentre.
constexpr double collarRadius = 34;
constexpr double capRadius = 28;
constexpr QRectF stopPlate(21, 100, 52, 22);

// The numeric values count: drawStop derives the noise seed from them, so reordering the entries
// changes the seeds of the cells.
enum class StopLook
{
    AtRest,
    Disabled,
    PressedIn,
    Unused,
};

void drawCollar(QPainter &p)
{
    QPainterPath collar;
    collar.addEllipse(stopCentre, collarRadius, collarRadius);
    dropShadow(p, collar, QPointF(2.5, 3.5), 5, QColor(60, 20, 0, 200));
    QRadialGradient ring(stopCentre, collarRadius, stopCentre - QPointF(10, 12));
    ring.setColorAt(0, QColor(110, 108, 104));
    ring.setColorAt(0.8, QColor(40, 38, 36));
    ring.setColorAt(1, QColor(18, 17, 16));
    p.setPen(QPen(QColor(20, 12, 6), 1.2));
    p.setBrush(ring);
    p.drawEllipse(stopCentre, collarRadius, collarRadius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1.2));
    // Qt takes arc angles in sixteenths of a degree, counterclockwise from three o'clock. This one
    // runs from 70 to 180 degrees, along the upper left edge.
    p.drawArc(QRectF(stopCentre - QPointF(collarRadius - 1.5, collarRadius - 1.5),
                     QSizeF(2 * collarRadius - 3, 2 * collarRadius - 3)),
              70 * 16, 110 * 16);
    p.setPen(QPen(QColor(10, 8, 6), 1.5));
    // A dark seam for the cap to sit in. Its pen covers radii 28.75 to 30.25, just outside the
    // raised cap's 28. The pressed cap, with radius 27 and a shift of about 1.1, stays inside it
    // too.
    p.drawEllipse(stopCentre, capRadius + 1.5, capRadius + 1.5);
}

void drawRaisedCap(QPainter &p)
{
    // The same path serves the shadow and the fill, so the two cannot drift apart. The shadow has
    // to go first, as the cap covers its middle.
    QPainterPath cap;
    cap.addEllipse(stopCentre, capRadius, capRadius);
    dropShadow(p, cap, QPointF(2, 3), 3, QColor(0, 0, 0, 170));
    QRadialGradient body(stopCentre, capRadius, stopCentre - QPointF(9, 10));
    body.setColorAt(0.00, QColor(255, 128, 112));
    body.setColorAt(0.40, QColor(228, 32, 26));
    body.setColorAt(0.85, QColor(150, 4, 4));
    body.setColorAt(1.00, QColor(96, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(cap);

    p.save();
    p.translate(stopCentre + QPointF(-9, -12));
    p.rotate(-30);
    QRadialGradient shine(QPointF(0, 0), 12);
    shine.setColorAt(0, QColor(255, 255, 255, 230));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(shine);
    p.drawEllipse(QPointF(0, 0), 13, 7);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 150, 120, 110), 1.5));
    // From -80 degrees through 70 more to -10, which is the lower right edge, opposite the shine.
    p.drawArc(QRectF(stopCentre - QPointF(capRadius - 3, capRadius - 3),
                     QSizeF(2 * capRadius - 6, 2 * capRadius - 6)),
              -80 * 16, 70 * 16);
}

// Pressed in, the cap sits lower in the collar and its top is dished: the light falls on the
// far, lower right side of the hollow.
void drawPressedCap(QPainter &p)
{
    const QPointF centre = stopCentre + QPointF(0.5, 1);
    const double radius = capRadius - 1;
    // Dark at the upper left and bright at the lower right, the reverse of the raised cap. That
    // reversal is what makes the top look hollow.
    QLinearGradient body(centre - QPointF(radius, radius), centre + QPointF(radius, radius));
    body.setColorAt(0.0, QColor(70, 0, 0));
    body.setColorAt(0.55, QColor(150, 8, 6));
    body.setColorAt(1.0, QColor(200, 36, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(centre, radius, radius);

    // A transparent overlay that darkens towards the rim. Its centre is shifted by (4, 5), so the
    // upper left rim is about 20.6 of 27 pixels away and gets an alpha near 47. The lower right
    // rim lies beyond the radius, where the gradient keeps its last stop, alpha 170.
    QRadialGradient hollow(centre - QPointF(4, 5), radius);
    hollow.setColorAt(0.0, QColor(40, 0, 0, 0));
    hollow.setColorAt(0.75, QColor(40, 0, 0, 40));
    hollow.setColorAt(1.0, QColor(20, 0, 0, 170));
    p.setBrush(hollow);
    p.drawEllipse(centre, radius, radius);

    p.save();
    p.translate(centre + QPointF(9, 12));
    p.rotate(-35);
    QRadialGradient shine(QPointF(0, 0), 10);
    shine.setColorAt(0, QColor(255, 190, 170, 190));
    shine.setColorAt(1, QColor(255, 190, 170, 0));
    p.setBrush(shine);
    p.drawEllipse(QPointF(0, 0), 11, 5);
    p.restore();
}

void drawStopPlate(QPainter &p, StopLook look, Noise &noise)
{
    // The defaults serve the cell at rest. Disabled and unused cells share a paler plate with the
    // same red ink, while the pressed one replaces both colours. Its glow is drawn before the
    // plate, which then covers the middle of it.
    QColor base(150, 150, 152);
    QColor ink(196, 8, 8);
    if (look == StopLook::Disabled || look == StopLook::Unused)
        base = QColor(204, 204, 206);
    if (look == StopLook::PressedIn) {
        glow(p, stopPlate.center(), 40, QColor(255, 230, 110, 150));
        base = QColor(246, 200, 72);
        ink = QColor(214, 118, 12);
    }
    metalPlate(p, stopPlate, 2.5, base, noise);
    engravedText(p, stopPlate.adjusted(0, 1, 0, 1), Qt::AlignCenter, QStringLiteral("STOP"),
                 requireFont(QStringLiteral("Liberation Sans"), 15, QFont::Bold), ink,
                 QColor(255, 255, 255, look == StopLook::PressedIn ? 200 : 140));
}

void drawStop(QPainter &p, StopLook look)
{
    p.fillRect(QRect(QPoint(0, 0), stopCell), QColor(amber));
    groove(p, QRectF(6.5, 17.5, 82, 111), 6, QColor(amber));
    drawCollar(p);
    if (look == StopLook::PressedIn)
        drawPressedCap(p);
    else
        drawRaisedCap(p);
    // Gives the seeds 5 to 8, a different one for each look.
    Noise noise(int(look) + 5);
    drawStopPlate(p, look, noise);
}

// The mode switch: a dial with a knob between "Automatik" and "Hand".
constexpr QSize modeCell(106, 86);
constexpr QRgb oliveBrown = qRgb(70, 66, 46);
constexpr QRgb paleGreen = qRgb(197, 255, 197);
// Only columns 0 to 104 and rows 0 to 78 of a cell show on the button.
constexpr QPointF dialCentre(45, 50);
constexpr double dialRadius = 24;
// Half of this, 21, is less than dialRadius, so the knob stays on the dial's face at either angle.
constexpr double knobLength = 42;
constexpr double knobWidth = 12;
constexpr double uprightDegrees = 0;
constexpr double turnedDegrees = 45; // clockwise, rising to the right
constexpr QRectF automatikLabel(3, 2, 76, 15);
constexpr QRectF handLabel(68, 15, 36, 15);
// Columns in the bottom row of the unused cell that are left out when the key colour is set.
constexpr std::array<int, 3> unusedCellOddPixels = {61, 62, 63};

// The disc is 2 pixels larger than the face, and that margin remains visible as the bezel. The pen
// switched off for the bezel stays off for the face as well, so neither has an outline.
void drawDial(QPainter &p, bool bright)
{
    QPainterPath disc;
    disc.addEllipse(dialCentre, dialRadius + 2, dialRadius + 2);
    dropShadow(p, disc, QPointF(2, 2.5), 4, QColor(0, 0, 0, 200));
    if (bright)
        glow(p, dialCentre, dialRadius + 14, QColor(255, 240, 190, 120));

    QConicalGradient bezel(dialCentre, 135);
    bezel.setColorAt(0.0, QColor(120, 112, 86));
    bezel.setColorAt(0.5, QColor(28, 25, 16));
    bezel.setColorAt(1.0, QColor(120, 112, 86));
    p.setPen(Qt::NoPen);
    p.setBrush(bezel);
    p.drawPath(disc);

    QRadialGradient face(dialCentre, dialRadius, dialCentre - QPointF(7, 8));
    if (bright) {
        face.setColorAt(0.0, QColor(255, 250, 228));
        face.setColorAt(0.7, QColor(240, 226, 184));
        face.setColorAt(1.0, QColor(204, 186, 140));
    } else {
        face.setColorAt(0.0, QColor(236, 224, 192));
        face.setColorAt(0.7, QColor(210, 192, 148));
        face.setColorAt(1.0, QColor(164, 144, 104));
    }
    p.setBrush(face);
    p.drawEllipse(dialCentre, dialRadius, dialRadius);

    // Marks for the two positions.
    for (double degrees : {uprightDegrees, turnedDegrees}) {
        // With y pointing down, a positive angle turns clockwise. The mark at 45 degrees therefore
        // points up and to the right, towards the "Hand" label. A mark reaches from 17.5 to 22.5
        // pixels out, and the knob, drawn later, covers all but about the last 1.5 pixels of the
        // one it points at.
        p.save();
        p.translate(dialCentre);
        p.rotate(degrees);
        p.setPen(QPen(QColor(255, 255, 240, 120), 1.0));
        p.drawLine(QPointF(0.8, -dialRadius + 1.5), QPointF(0.8, -dialRadius + 6.5));
        p.setPen(QPen(QColor(60, 44, 24), 1.6, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(0, -dialRadius + 1.5), QPointF(0, -dialRadius + 6.5));
        p.restore();
    }
}

void drawKnob(QPainter &p, double degrees)
{
    p.save();
    p.translate(dialCentre);
    p.rotate(degrees);
    const QRectF oval(-knobWidth / 2, -knobLength / 2, knobWidth, knobLength);
    QPainterPath body;
    body.addEllipse(oval);
    p.rotate(-degrees); // the shadow falls the same way whatever the knob's turn
    // The path is turned here instead of the painter, so the offset stays in cell directions.
    // Under a painter turned by 45 degrees, (2, 2.5) would come out as about (-0.35, 3.18), a
    // shadow falling almost straight down.
    dropShadow(p, QTransform().rotate(degrees).map(body), QPointF(2, 2.5), 3, QColor(0, 0, 0, 190));
    p.rotate(degrees);

    // Runs across the knob in its own turned coordinates, so the lighter edge turns with it: to
    // the left when upright, to the upper left at 45 degrees.
    QLinearGradient shade(QPointF(-knobWidth / 2, 0), QPointF(knobWidth / 2, 0));
    shade.setColorAt(0.0, QColor(92, 84, 72));
    shade.setColorAt(0.35, QColor(46, 40, 34));
    shade.setColorAt(1.0, QColor(14, 12, 10));
    p.setPen(QPen(QColor(8, 6, 4), 1.0));
    p.setBrush(shade);
    p.drawEllipse(oval);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawArc(oval.adjusted(1.5, 1.5, -1.5, -1.5), 100 * 16, 150 * 16);

    // The pointer line on the knob's upper end.
    p.setPen(QPen(QColor(246, 240, 220), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, -knobLength / 2 + 4), QPointF(0, -knobLength / 2 + 12));
    p.restore();
}

// The labels go on before the dial, so the dial's shadow and glow fall over them where they meet.
// The knob comes last because it has to cover the dial's face.
void drawModeSwitch(QPainter &p, bool turnedToHand, bool bright)
{
    p.fillRect(QRect(QPoint(0, 0), modeCell), QColor(oliveBrown));
    const QFont label = requireFont(QStringLiteral("Liberation Sans"), 12, QFont::Bold);
    const QColor ink(236, 226, 190);
    const QColor cut(30, 28, 18);
    engravedText(p, automatikLabel, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Automatik"),
                 label, ink, cut);
    engravedText(p, handLabel, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Hand"), label,
                 ink, cut);
    drawDial(p, bright);
    drawKnob(p, turnedToHand ? turnedDegrees : uprightDegrees);
}

} // namespace

// The fourth cell is neither painted nor given key pixels and stays white from blankStrip. The
// disabled cell gets just two edge stripes on white.
QImage drawMainSwitchStrip()
{
    QImage strip = blankStrip(mainSwitchCell);
    paintCell(strip, mainSwitchCell, restingCell, [](QPainter &p) { drawMainSwitch(p, false); });
    paintCell(strip, mainSwitchCell, disabledCell, [](QPainter &p) {
        // Thin dark stripes along parts of the edges, as left by the strip's cutting.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(QRect(0, 24, 1, 118), QColor(64, 64, 64));
        p.fillRect(QRect(mainSwitchCell.width() - 1, 36, 1, 92), QColor(64, 64, 64));
    });
    paintCell(strip, mainSwitchCell, heldDownCell, [](QPainter &p) { drawMainSwitch(p, true); });

    const int bottom = mainSwitchCell.height() - 1;
    // The points are given relative to the cell, whose rectangle is passed alongside. In the
    // bottom row, 174, column 1 is not among them.
    setTransparentPixels(strip, cellRect(mainSwitchCell, restingCell), mainSwitchRestKey,
                         {{0, bottom}, {2, bottom}, {3, bottom}});
    // Six pixels: columns 0 to 2 of rows 173 and 174.
    QList<QPoint> corner;
    for (int y = bottom - 1; y <= bottom; ++y) {
        for (int x = 0; x <= 2; ++x)
            corner.append({x, y});
    }
    setTransparentPixels(strip, cellRect(mainSwitchCell, heldDownCell), mainSwitchDownKey, corner);
    return strip;
}

QImage drawStopStrip()
{
    QImage strip = blankStrip(stopCell);
    // Listed in the order of the cell constants, since the loop picks a look by cell index.
    const std::array<StopLook, cellCount> looks = {StopLook::AtRest, StopLook::Disabled,
                                                   StopLook::PressedIn, StopLook::Unused};
    for (int index = 0; index < cellCount; ++index) {
        // Capturing by reference is fine because paintCell runs the lambda before it returns.
        paintCell(strip, stopCell, index, [&](QPainter &p) { drawStop(p, looks[index]); });
        setTransparentPixels(strip, cellRect(stopCell, index),
                             index == restingCell ? stopRestKey : stopOtherKey,
                             {{0, stopCell.height() - 1}});
    }
    return strip;
}

QImage drawModeSwitchStrip(ModeSwitch which)
{
    QImage strip = blankStrip(modeCell);
    for (int index = 0; index < cellCount; ++index) {
        // In automatic mode the knob is turned in the held-down cell alone. In manual mode it is
        // turned at rest and when disabled, and upright when held down. The unused cell falls
        // through to upright in both modes.
        const bool turnedToHand = which == ModeSwitch::ShownInAutomaticMode
                                      ? index == heldDownCell
                                      : index == restingCell || index == disabledCell;
        paintCell(strip, modeCell, index,
                  [&](QPainter &p) { drawModeSwitch(p, turnedToHand, index == heldDownCell); });
        // Collects row 85, below the rows that show on the button. That is 106 pixels in each of
        // the first three cells and 103 in the unused one, where columns 61 to 63 keep their
        // painted colour.
        QList<QPoint> bottomRow;
        for (int x = 0; x < modeCell.width(); ++x) {
            const bool odd = index == unusedCell &&
                             std::find(unusedCellOddPixels.begin(), unusedCellOddPixels.end(), x) !=
                                 unusedCellOddPixels.end();
            if (!odd)
                bottomRow.append({x, modeCell.height() - 1});
        }
        setTransparentPixels(strip, cellRect(modeCell, index), paleGreen, bottomRow);
    }
    return strip;
}
