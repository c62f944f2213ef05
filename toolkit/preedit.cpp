// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/preedit.h"

#include <QInputMethodEvent>
#include <QTextCharFormat>

// Rebuilds the whole composition from one event: defaults come first, then the event's attributes
// override them, so nothing of the previous event survives.
void Preedit::read(const QInputMethodEvent *event)
{
    text = event->preeditString();
    // Without a Cursor attribute the caret stands behind the composed text.
    cursor = int(text.size());
    caretHidden = false;
    formats.clear();
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            cursor = attribute.start;
            // Length zero asks for no caret.
            caretHidden = !attribute.length;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
            if (format.isValid())
                formats.append({attribute.start, attribute.length, format});
        }
    }
}
