// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/controllook.h"

#include <QApplication>
#include <QWidget>

namespace controllook {

void setFontName(QWidget &control, const QString &name)
{
    QFont font = control.font();
    font.setFamilies({name});
    control.setFont(font);
}

void setFontHeight(QWidget &control, int pixels)
{
    QFont font = control.font();
    font.setPixelSize(pixels);
    control.setFont(font);
}

void setColors(QWidget &field, const QColor &color, const QColor &fontColor)
{
    QPalette palette = field.palette();
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Text, fontColor);
    field.setPalette(palette);
    showSelection(field, field.hasFocus());
}

// A hidden selection is drawn in the field's own colours, so it stays in place and shows
// again when the field gets the focus back.
void showSelection(QWidget &field, bool shown)
{
    QPalette palette = field.palette();
    const QPalette standard = QApplication::palette(&field);
    palette.setColor(QPalette::Highlight,
                     shown ? standard.color(QPalette::Highlight) : palette.color(QPalette::Base));
    palette.setColor(QPalette::HighlightedText, shown ? standard.color(QPalette::HighlightedText)
                                                      : palette.color(QPalette::Text));
    field.setPalette(palette);
}

} // namespace controllook
