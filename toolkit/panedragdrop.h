// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/textstore.h"

#include <QPointer>
#include <QString>

#include <vector>

class QMimeData;
class SelectionData;
class TextControl;
class TextEngine;

// A multi-line field's drags and drops, as Qt's plain text edit has them: the selection is
// offered as the field holds it and converted only when a target asks, and what a drag
// over the field brings is read once. The widget starts the drag and finds the point; this
// keeps what is offered and carries out the edits of a drop.
class PaneDragDrop
{
public:
    // What a drag of [from, to) offers, referring to the text until it changes.
    SelectionData *offer(const TextStore &text, qsizetype from, qsizetype to);
    // Before the text changes: what was offered takes its own copy.
    void keepOffers();
    // When the text goes.
    void forgetOffers();

    // Whether a drag's data brings text that is not empty, as Qt's plain text edit takes
    // it. A foreign text is only known by reading all of it, so it is read once for the
    // drag and kept for the drop; the field's own drag knows its length.
    bool accepts(const QMimeData *data);
    // The drag left or ended.
    void forget();
    // The foreign text read for the drop, taken out.
    QString takeText() { return std::move(m_text); }

    // Where a drop would go, or -1 while no drag is over the field.
    qsizetype position() const { return m_position; }
    // Whether the place changed.
    bool setPosition(qsizetype position);

    // Where a drop at `position` goes once a moved selection [from, to) is taken out.
    static qsizetype afterMove(qsizetype position, qsizetype from, qsizetype to);
    // Drops `data`, or the foreign `text` read from it, at `position`, as one step of the
    // history; `moveWithin` where the field's own selection moves, which goes first.
    static void drop(TextEngine &engine, TextControl &control, const QMimeData *data,
                     const QString &text, qsizetype position, bool moveWithin);
    // A move into another widget takes the selection out here.
    static void takeOut(TextEngine &engine);

private:
    // An X11 drop target may still ask a finished drag for a while.
    std::vector<QPointer<QMimeData>> m_offers;
    qsizetype m_position = -1;
    const QMimeData *m_data = nullptr;
    bool m_hasText = false;
    QString m_text;
};
