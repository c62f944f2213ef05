// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QString>

class QWidget;

// Settings that windows and controls share: a font of their own, and for the input fields
// their colours and a selection that is hidden while the field has no focus.
namespace controllook {

void setFontName(QWidget &control, const QString &name);
// The height in pixels, as the window description gives it, whatever the screen's dots
// per inch.
void setFontHeight(QWidget &control, int pixels);

// Background and text colour; the selection colours follow from them and the focus.
void setColors(QWidget &field, const QColor &color, const QColor &fontColor);

// Called whenever the field gains or loses the focus.
void showSelection(QWidget &field, bool shown);

} // namespace controllook
