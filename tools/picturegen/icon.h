// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

// The program's icon, 32 x 32 in the 16 standard Windows colours: the main switch's lit lamp
// over its name plate. Transparent outside the rounded panel.
QImage drawIcon();

// The same design at `size` x `size` pixels in full colour, for the desktop's icon theme.
QImage drawIcon(int size);

// The same design as an SVG file, for the icon theme's scalable folder.
QByteArray drawIconSvg();

// The 16 colours in the order of the Windows standard palette.
QList<QRgb> iconPalette();
