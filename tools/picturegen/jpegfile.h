// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>

// A baseline JPEG in a JFIF 1.00 file at 118 x 118 dots per inch, three components with no
// chroma subsampling, written through libjpeg's compression API.
QByteArray encodeJpeg(const QImage &picture, int quality);
