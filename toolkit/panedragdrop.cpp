// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/panedragdrop.h"

#include "toolkit/selectiondata.h"
#include "toolkit/textcontrol.h"
#include "toolkit/textengine.h"

SelectionData *PaneDragDrop::offer(const TextStore &text, qsizetype from, qsizetype to)
{
    auto *data = new SelectionData(text, from, to);
    std::erase_if(m_offers, [](const QPointer<QMimeData> &gone) { return !gone; });
    m_offers.emplace_back(data);
    return data;
}

void PaneDragDrop::keepOffers()
{
    for (const QPointer<QMimeData> &data : m_offers) {
        if (data)
            static_cast<SelectionData *>(data.data())->keep();
    }
    m_offers.clear();
}

void PaneDragDrop::forgetOffers()
{
    for (const QPointer<QMimeData> &data : m_offers) {
        if (data)
            static_cast<SelectionData *>(data.data())->forget();
    }
}

bool PaneDragDrop::accepts(const QMimeData *data)
{
    if (!data)
        return false;
    if (data != m_data) {
        m_data = data;
        m_text.clear();
        if (const auto *own = dynamic_cast<const SelectionData *>(data)) {
            m_hasText = own->size() > 0;
        } else {
            if (data->hasText())
                m_text = data->text();
            m_hasText = !m_text.isEmpty();
        }
    }
    return m_hasText;
}

void PaneDragDrop::forget()
{
    m_data = nullptr;
    m_text.clear();
}

bool PaneDragDrop::setPosition(qsizetype position)
{
    if (position == m_position)
        return false;
    m_position = position;
    return true;
}

qsizetype PaneDragDrop::afterMove(qsizetype position, qsizetype from, qsizetype to)
{
    return position <= from ? position : position >= to ? position - (to - from) : from;
}

// As Qt's editor drops: a move within the field first takes the selection out, and both
// are one step; the text the field's own drag brings is taken as it was held. Text from
// elsewhere goes in as pasted text does.
void PaneDragDrop::drop(TextEngine &engine, TextControl &control, const QMimeData *data,
                        const QString &text, qsizetype position, bool moveWithin)
{
    auto *own = dynamic_cast<SelectionData *>(const_cast<QMimeData *>(data));
    bool joined = false;
    if (moveWithin && engine.hasSelection()) {
        const qsizetype from = engine.selectionStart();
        const qsizetype to = engine.selectionEnd();
        if (own)
            own->taken();
        // Undone, the caret stands where the text was dropped, as in Qt's editor.
        engine.setCaret(position);
        engine.replace(from, to, QStringView(), TextEngine::Kind::Other);
        position = afterMove(position, from, to);
        joined = true;
    }
    engine.setCaret(position);
    if (own)
        engine.replace(position, position, own->taken(), TextEngine::Kind::Other);
    else
        control.insert(text, TextEngine::Kind::Other);
    if (joined)
        engine.joinWithPrevious();
}

void PaneDragDrop::takeOut(TextEngine &engine)
{
    if (!engine.hasSelection())
        return;
    const qsizetype from = engine.selectionStart();
    const qsizetype to = engine.selectionEnd();
    // Undone, the caret stands after the text, as in Qt's editor.
    engine.setCaret(to);
    engine.replace(from, to, QStringView(), TextEngine::Kind::Other);
}
