// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/textstore.h"

#include <QMimeData>
#include <QStringList>

// A selection on its way through the clipboard, held in the pane's own form and turned
// into Unicode only when it is asked for. The X11 selection changes with every move of a
// selection, so it refers to the pane's text until the text changes, rather than copy a
// selection of hundreds of megabytes on every key.
class SelectionData : public QMimeData
{
public:
    explicit SelectionData(TextStore::Piece piece) : m_piece(std::move(piece)) {}
    SelectionData(const TextStore &text, qsizetype from, qsizetype to)
        : m_text(&text), m_from(from), m_to(to)
    {
    }

    // Before the text changes.
    void keep()
    {
        if (m_text)
            m_piece = m_text->piece(m_from, m_to - m_from);
        m_text = nullptr;
    }
    // When the text goes, as the X11 selection goes with its owner.
    void forget() { m_text = nullptr; }
    qsizetype size() const { return m_text ? m_to - m_from : m_piece.size(); }
    // For a drop into a pane, in the form it was held, without a conversion.
    const TextStore::Piece &taken()
    {
        keep();
        return m_piece;
    }

    QStringList formats() const override;
    bool hasFormat(const QString &format) const override;

protected:
    QVariant retrieveData(const QString &format, QMetaType type) const override;

private:
    TextStore::Piece m_piece;
    const TextStore *m_text = nullptr;
    qsizetype m_from = 0;
    qsizetype m_to = 0;
};
