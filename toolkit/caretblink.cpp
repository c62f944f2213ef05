// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/caretblink.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTimerEvent>

void CaretBlink::restart(QObject *owner, bool blinking)
{
    m_timer.stop();
    // A flash time too short to halve means the caret does not blink.
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (blinking && flashTime >= 2)
        m_timer.start(flashTime / 2, owner);
    m_lit = true;
}

void CaretBlink::hide()
{
    m_timer.stop();
    m_lit = false;
}

bool CaretBlink::blinked(const QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId())
        return false;
    m_lit = !m_lit;
    return true;
}
