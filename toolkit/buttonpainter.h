// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QString>

class QPainter;

// What a picture button is made of: a strip of equal cells, one per button state,
// drawn above the caption.
struct PictureButtonLook
{
    QImage glyph;
    int numGlyphs = 1;
    int margin = -1; // -1 centres picture and caption together
    int spacing = 4;
    QString caption;
    QFont font;
};

struct PictureButtonState
{
    bool down = false;
    bool focused = false;
};

// Where the state's cell and the caption box lie, relative to the button's top-left corner.
// Either may reach beyond the button; painting cuts them off at its edges.
struct PictureButtonLayout
{
    QRect cell;
    QRect caption;
};

PictureButtonLayout layoutPictureButton(QSize button, const PictureButtonLook &look,
                                        PictureButtonState state);

// Draws the whole button into `rect`: face and frame, the state's cell with its
// transparent pixels in the button-face colour, the caption, and the focus marks.
void paintPictureButton(QPainter &painter, const QRect &rect, const PictureButtonLook &look,
                        PictureButtonState state, const QPalette &palette);
