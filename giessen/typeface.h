// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one font the pictures come from. Needs the GUI application object.

#include <QRawFont>
#include <QString>

// `schrift` is the path of a TrueType or OpenType file, or a family that fontconfig has.
// Throws a Failure when there is no such file or family, or it is no font: a family that
// fontconfig only stands in for with another is no such family.
QRawFont openTypeface(const QString &schrift, int pixelSize);

// Whether the font itself has a glyph for the character; nothing is borrowed elsewhere.
bool hasGlyph(const QRawFont &font, QChar character);
