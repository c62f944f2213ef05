// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QTextLayout>

class QInputMethodEvent;

// What an input method is composing: shown at the caret, not yet part of the text.
struct Preedit
{
    QString text;
    int cursor = 0; // within `text`
    bool caretHidden = false;
    QList<QTextLayout::FormatRange> formats;

    // Takes the composition an input method event brings, with its caret and its formats,
    // as Qt's editors read them.
    void read(const QInputMethodEvent *event);
};
