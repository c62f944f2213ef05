// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>

// An uncompressed 24-bit Windows bitmap: rows bottom-up, 40-byte information header, no
// palette, each row padded to four bytes.
QByteArray encodeBmp24(const QImage &picture);
