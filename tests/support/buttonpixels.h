// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Expected pixels of the window's picture buttons and of classic 3-D edges, computed from
// the source pictures and the offsets the buttons are laid out by, and a comparison that
// names the first pixel that differs.

#include "toolkit/buttonpainter.h"

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRegion>
#include <QString>
#include <QStyle>
#include <QStyleFactory>

#include <array>
#include <memory>

namespace buttonpixels {

constexpr int stripCells = 4;
constexpr int restingCell = 0;  // cell 1
constexpr int heldDownCell = 2; // cell 3
constexpr int focusRectInset = 4;

enum class Pose
{
    AtRest,
    WithFocus,
    HeldDown,
};

// The four buttons of the window and where their pictures lie in each pose.
struct Button
{
    const char *name;
    const char *strip;
    QSize size;
    int margin;
    QPoint atRest;
    QPoint withFocus;
    QPoint heldDown;
    int captionTop;
};

inline const std::array<Button, 4> buttons = {{
    {"BitBtn1", "bitbtn1.bmp", {113, 161}, -1, {-2, -15}, {-2, -15}, {-1, -14}, 164},
    {"BitBtn2", "bitbtn2.bmp", {89, 121}, -1, {-3, -14}, {-3, -14}, {-2, -13}, 123},
    {"BitBtn3", "bitbtn3.bmp", {105, 85}, 0, {0, 2}, {0, 1}, {1, 2}, 92},
    {"BitBtn4", "bitbtn4.bmp", {105, 81}, 0, {0, 2}, {0, 1}, {1, 2}, 92},
}};

inline constexpr std::array<Pose, 3> poses = {Pose::AtRest, Pose::WithFocus, Pose::HeldDown};

inline const char *poseName(Pose pose)
{
    switch (pose) {
    case Pose::AtRest:
        return "at rest";
    case Pose::WithFocus:
        return "with focus";
    case Pose::HeldDown:
        return "held down";
    }
    return "";
}

// A button is held down by a click or by Space, and both give it the focus first.
inline PictureButtonState stateOf(Pose pose)
{
    return PictureButtonState{pose == Pose::HeldDown, pose != Pose::AtRest};
}

inline QPoint cellOrigin(const Button &button, Pose pose)
{
    switch (pose) {
    case Pose::AtRest:
        return button.atRest;
    case Pose::WithFocus:
        return button.withFocus;
    case Pose::HeldDown:
        return button.heldDown;
    }
    return {};
}

// The system colours, as the Windows style's standard palette gives them to the program.
inline QPalette windowsPalette()
{
    const std::unique_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("Windows")));
    return style ? style->standardPalette() : QPalette();
}

// A 2-pixel 3-D edge: two rings, each with its top and left lines in one colour and its
// bottom and right lines, corners included, in another.
struct Edge
{
    QRgb outerTopLeft;
    QRgb outerBottomRight;
    QRgb innerTopLeft;
    QRgb innerBottomRight;
};

// A raised push button: highlight and dark shadow outside, 3-D light (the face colour in
// the classic scheme) and button shadow inside.
inline Edge raisedEdge(const QPalette &palette)
{
    return {palette.color(QPalette::Light).rgb(), palette.color(QPalette::Shadow).rgb(),
            palette.color(QPalette::Button).rgb(), palette.color(QPalette::Dark).rgb()};
}

// A sunken client edge: button shadow and highlight outside, dark shadow and 3-D light
// inside.
inline Edge sunkenEdge(const QPalette &palette)
{
    return {palette.color(QPalette::Dark).rgb(), palette.color(QPalette::Light).rgb(),
            palette.color(QPalette::Shadow).rgb(), palette.color(QPalette::Button).rgb()};
}

// How many rings lie between the pixel and the nearest edge of a w x h rectangle.
inline int ring(int x, int y, int w, int h)
{
    return qMin(qMin(x, y), qMin(w - 1 - x, h - 1 - y));
}

// The edge's colour at (x, y) of a rectangle of `size`; `inside` within the two rings.
inline QRgb edgeColour(int x, int y, QSize size, const Edge &edge, QRgb inside)
{
    const int w = size.width();
    const int h = size.height();
    switch (ring(x, y, w, h)) {
    case 0:
        return x == w - 1 || y == h - 1 ? edge.outerBottomRight : edge.outerTopLeft;
    case 1:
        return x == w - 2 || y == h - 2 ? edge.innerBottomRight : edge.innerTopLeft;
    default:
        return inside;
    }
}

inline QImage edgeImage(QSize size, const Edge &edge, QRgb inside)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, edgeColour(x, y, size, edge, inside));
    }
    return image;
}

// The pixels of a rectangle of `size` that its 2-pixel edge takes.
inline QRegion edgeRegion(QSize size)
{
    const QRect all(QPoint(0, 0), size);
    return QRegion(all).subtracted(all.adjusted(2, 2, -2, -2));
}

// The face with its frames, as a classic Windows push button shows them: the focus line
// outermost, then the raised frame or, held down, one line of button shadow.
inline QRgb frameColour(int x, int y, QSize size, PictureButtonState state, const QPalette &palette)
{
    const QRgb face = palette.color(QPalette::Button).rgb();
    if (state.focused) {
        if (ring(x, y, size.width(), size.height()) == 0)
            return palette.color(QPalette::Shadow).rgb(); // clWindowFrame
        --x;
        --y;
        size -= QSize(2, 2);
    }
    if (state.down)
        return ring(x, y, size.width(), size.height()) == 0 ? palette.color(QPalette::Dark).rgb()
                                                            : face;
    return edgeColour(x, y, size, raisedEdge(palette), face);
}

inline QImage framed(QSize size, PictureButtonState state, const QPalette &palette)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, frameColour(x, y, size, state, palette));
    }
    return image;
}

// The cell laid over the frames at `origin`, its transparent pixels in the face colour.
inline void placeCell(QImage &image, const QImage &strip, int cell, QPoint origin, QRgb face)
{
    const int width = strip.width() / stripCells;
    const QRgb key = strip.pixel(cell * width, strip.height() - 1);
    for (int cy = 0; cy < strip.height(); ++cy) {
        for (int cx = 0; cx < width; ++cx) {
            const QPoint at = origin + QPoint(cx, cy);
            if (!image.rect().contains(at))
                continue;
            const QRgb pixel = strip.pixel(cell * width + cx, cy);
            image.setPixel(at, pixel == key ? face : pixel);
        }
    }
}

// Every other pixel of the outline 4 pixels inside the edge, inverted.
inline void invertFocusDots(QImage &image)
{
    const QRect focus =
        image.rect().adjusted(focusRectInset, focusRectInset, -focusRectInset, -focusRectInset);
    for (int y = focus.top(); y <= focus.bottom(); ++y) {
        for (int x = focus.left(); x <= focus.right(); ++x) {
            const bool onOutline =
                x == focus.left() || x == focus.right() || y == focus.top() || y == focus.bottom();
            if (onOutline && (x + y) % 2 == 0)
                image.setPixel(x, y, ~image.pixel(x, y) | 0xFF000000u);
        }
    }
}

// What a button of the window shows in a pose: frames, the pose's cell and the focus marks.
inline QImage expectedButton(const Button &button, const QImage &strip, Pose pose,
                             const QPalette &palette)
{
    const PictureButtonState state = stateOf(pose);
    QImage expected = framed(button.size, state, palette);
    placeCell(expected, strip, state.down ? heldDownCell : restingCell, cellOrigin(button, pose),
              palette.color(QPalette::Button).rgb());
    if (state.focused)
        invertFocusDots(expected);
    return expected;
}

// Names the first pixel within `where` that differs, so that a failure says where to look;
// empty when all agree.
inline QString firstDifference(const QImage &actual, const QImage &expected, const QRegion &where)
{
    if (actual.size() != expected.size()) {
        return QStringLiteral("size %1 x %2, expected %3 x %4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    for (const QRect &rect : where &QRegion(actual.rect())) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QRgb a = actual.pixel(x, y);
                const QRgb e = expected.pixel(x, y);
                if ((a & 0xFFFFFF) != (e & 0xFFFFFF)) {
                    return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                        .arg(x)
                        .arg(y)
                        .arg(QColor(a).name(), QColor(e).name());
                }
            }
        }
    }
    return QString();
}

inline QString firstDifference(const QImage &actual, const QImage &expected)
{
    return firstDifference(actual, expected, QRegion(expected.rect()));
}

} // namespace buttonpixels
