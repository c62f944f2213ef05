// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/typedtext.h"

#include <QKeyEvent>

// Decides by the first character or surrogate pair alone; format characters pass before the
// modifiers are looked at.
bool isTypedText(const QKeyEvent *event, bool takesTabs)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    // Exact comparison, so Ctrl+Alt goes on to the checks below.
    if (event->modifiers() == Qt::ControlModifier ||
        event->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    if (c.isPrint() || c.category() == QChar::Other_PrivateUse)
        return true;
    // Half a pair is not printable by itself: U+1F600 arrives as D83D DE00 and passes here.
    if (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate())
        return true;
    return takesTabs && c == u'\t';
}
