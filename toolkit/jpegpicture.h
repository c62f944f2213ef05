// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QImage>

// Decodes a JPEG file's bytes at full size into a 24-bit picture, through libjpeg.
// Returns a null image when the bytes are not a JPEG that libjpeg can read.
QImage decodeJpeg(QByteArrayView file);
