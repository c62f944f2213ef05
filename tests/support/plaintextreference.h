// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Qt's own plain text edit, set up as the output pane is: the same size, font, colours and
// wrapping, no scroll bars. What the pane shows and does with a text of usual length is
// held against it.

#include "toolkit/tmemo.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <memory>

namespace plaintextreference {

// Shown without a window of its own, so that it takes neither the focus nor the activation
// from the form.
inline std::unique_ptr<QPlainTextEdit> like(const TMemo &pane)
{
    auto edit = std::make_unique<QPlainTextEdit>();
    edit->setAttribute(Qt::WA_DontShowOnScreen);
    edit->resize(pane.size());
    edit->setFont(pane.font());
    edit->setPalette(pane.palette());
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setTabChangesFocus(true);
    edit->show();
    return edit;
}

inline void setSelection(QPlainTextEdit &edit, qsizetype anchor, qsizetype position)
{
    QTextCursor cursor(edit.document());
    cursor.setPosition(int(anchor));
    cursor.setPosition(int(position), QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
}

inline QList<qsizetype> selectionOf(const QPlainTextEdit &edit)
{
    const QTextCursor cursor = edit.textCursor();
    return {cursor.anchor(), cursor.position()};
}

inline QList<qsizetype> selectionOf(const TMemo &pane)
{
    return {pane.anchor(), pane.cursorPosition()};
}

} // namespace plaintextreference
