// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

// A Windows icon file with one image in 16 colours: the colours of `palette` (16 entries), a
// pixel taking the entry nearest to it; pixels with alpha below one half become transparent
// through the icon's mask.
QByteArray encodeIco16(const QImage &picture, const QList<QRgb> &palette);
