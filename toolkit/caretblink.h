// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QBasicTimer>

class QObject;
class QTimerEvent;

// A field's caret, lit and blinking at the platform's rate as in Qt's editors: each key
// lights it anew, so that it never goes dark while one types.
class CaretBlink
{
public:
    bool isLit() const { return m_lit; }
    // Lights the caret and, where it blinks, starts its blink anew.
    void restart(QObject *owner, bool blinking);
    // Dark and still, as without the focus.
    void hide();
    // For the owner's timer event: whether it was the blink's, which then turned the caret
    // on or off.
    bool blinked(const QTimerEvent *event);

private:
    QBasicTimer m_timer;
    bool m_lit = false;
};
