// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/buttonpainter.h"

#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

namespace {

constexpr int raisedFrameWidth = 2; // the standard push-button frame
constexpr int focusBorderWidth = 1; // the window-frame line around a focused button
constexpr int heldDownShift = 1;    // the picture moves right and down while held
constexpr int focusRectInset = 4;   // dotted focus rectangle, inside the outer edge
constexpr int automaticMargin = -1; // centre cell, spacing and caption box together
// One line of the window font ("MS Sans Serif", 8 points at 96 dpi). Fixed rather than
// measured: whatever face stands in for that font here must not move the picture.
constexpr int captionBoxHeight = 13;

constexpr int restingCell = 0;  // cell 1
constexpr int heldDownCell = 2; // cell 3

// The palette roles of the system colours a classic Windows button is drawn in.
constexpr QPalette::ColorRole btnFace = QPalette::Button;
constexpr QPalette::ColorRole btnShadow = QPalette::Dark;
constexpr QPalette::ColorRole windowFrame = QPalette::Shadow;
constexpr QPalette::ColorRole captionText = QPalette::ButtonText;

QSize cellSize(const PictureButtonLook &look)
{
    if (look.glyph.isNull() || look.numGlyphs < 1)
        return QSize(0, 0);
    return QSize(look.glyph.width() / look.numGlyphs, look.glyph.height());
}

// The state's cell, with every pixel of the colour of its bottom-left pixel in the face
// colour: nothing behind the button shows through it.
QImage cellPicture(const PictureButtonLook &look, PictureButtonState state, QRgb face)
{
    const QSize size = cellSize(look);
    if (size.isEmpty())
        return QImage();
    const int wanted = state.down ? heldDownCell : restingCell;
    const int index = wanted < look.numGlyphs ? wanted : restingCell;
    QImage cell = look.glyph.copy(QRect(QPoint(index * size.width(), 0), size))
                      .convertToFormat(QImage::Format_RGB32);
    const int width = cell.width();
    const int height = cell.height();
    const QRgb key = cell.pixel(0, height - 1);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(cell.scanLine(y));
        std::replace(line, line + width, key, face);
    }
    return cell;
}

void drawFace(QPainter &painter, const QRect &bounds, const QPalette &palette)
{
    painter.fillRect(bounds, palette.color(btnFace));
}

// The focus line goes down with the frame, under the picture: it shows only where the
// picture leaves the button's edge free.
void drawFrame(QPainter &painter, QRect bounds, PictureButtonState state, const QPalette &palette)
{
    if (state.focused) {
        painter.setPen(palette.color(windowFrame));
        painter.drawRect(bounds.adjusted(0, 0, -1, -1));
        bounds.adjust(focusBorderWidth, focusBorderWidth, -focusBorderWidth, -focusBorderWidth);
    }
    if (state.down) {
        painter.setPen(palette.color(btnShadow));
        painter.drawRect(bounds.adjusted(0, 0, -1, -1));
    } else {
        qDrawWinButton(&painter, bounds, palette, false, nullptr);
    }
}

void drawCell(QPainter &painter, const QRect &where, const PictureButtonLook &look,
              PictureButtonState state, const QPalette &palette)
{
    const QImage cell = cellPicture(look, state, palette.color(btnFace).rgb());
    if (!cell.isNull())
        painter.drawImage(where.topLeft(), cell);
}

void drawCaption(QPainter &painter, const QRect &box, const QRect &bounds,
                 const PictureButtonLook &look, const QPalette &palette)
{
    // A caption box wholly outside the button would be cut off anyway.
    if (look.caption.isEmpty() || !box.intersects(bounds))
        return;
    painter.setFont(look.font);
    painter.setPen(palette.color(captionText));
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, look.caption);
}

// Every other pixel of the rectangle's outline, inverted, in a pattern fixed to the
// button's corner: drawing it twice takes it away again.
void drawFocusRect(QPainter &painter, const QRect &bounds)
{
    const QRect focus =
        bounds.adjusted(focusRectInset, focusRectInset, -focusRectInset, -focusRectInset);
    if (focus.isEmpty())
        return;
    // One-pixel fills: with a raster operation they are far cheaper than points.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    const auto dot = [&painter](int x, int y) {
        if ((x + y) % 2 == 0)
            painter.fillRect(QRect(x, y, 1, 1), Qt::black); // the colour is unused
    };
    for (int x = focus.left(); x <= focus.right(); ++x) {
        dot(x, focus.top());
        if (focus.bottom() != focus.top())
            dot(x, focus.bottom());
    }
    for (int y = focus.top() + 1; y < focus.bottom(); ++y) {
        dot(focus.left(), y);
        if (focus.right() != focus.left())
            dot(focus.right(), y);
    }
}

} // namespace

PictureButtonLayout layoutPictureButton(QSize button, const PictureButtonLook &look,
                                        PictureButtonState state)
{
    const int inset = state.focused ? focusBorderWidth : raisedFrameWidth;
    QRect inner = QRect(QPoint(0, 0), button).adjusted(inset, inset, -inset, -inset);
    if (state.down)
        inner.translate(heldDownShift, heldDownShift);

    const QSize cell = cellSize(look);
    const bool hasCaption = !look.caption.isEmpty();
    const int captionHeight = hasCaption ? captionBoxHeight : 0;
    const int spacing = hasCaption && !cell.isEmpty() ? look.spacing : 0;

    // C++ division truncates toward zero, as the placement wants when the cell is larger
    // than the area and the offsets turn negative.
    const int left = (inner.width() - cell.width() + 1) / 2;
    const int top = look.margin == automaticMargin
                        ? (inner.height() - (cell.height() + spacing + captionHeight) + 1) / 2
                        : look.margin;

    PictureButtonLayout layout;
    layout.cell = QRect(inner.topLeft() + QPoint(left, top), cell);
    layout.caption = QRect(inner.left(), layout.cell.top() + cell.height() + spacing, inner.width(),
                           captionHeight);
    return layout;
}

void paintPictureButton(QPainter &painter, const QRect &rect, const PictureButtonLook &look,
                        PictureButtonState state, const QPalette &palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.translate(rect.topLeft());
    const QRect bounds(QPoint(0, 0), rect.size());
    const PictureButtonLayout layout = layoutPictureButton(rect.size(), look, state);

    drawFace(painter, bounds, palette);
    drawFrame(painter, bounds, state, palette);
    drawCell(painter, layout.cell, look, state, palette);
    drawCaption(painter, layout.caption, bounds, look, palette);
    if (state.focused)
        drawFocusRect(painter, bounds);
    painter.restore();
}
