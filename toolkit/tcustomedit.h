// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/controllook.h"

#include <QColor>
#include <QFocusEvent>
#include <QString>

// What the single-line and the multi-line field have in common: colours and font of their
// own, a place in the tab order, and a selection that is hidden while the field has no
// focus. Field is the Qt editor under the control.
template <class Field> class TCustomEdit : public Field
{
public:
    explicit TCustomEdit(QWidget *parent) : Field(parent)
    {
        this->setFocusPolicy(Qt::StrongFocus);
        controllook::setColors(*this, m_color, m_fontColor);
    }

    QColor Color() const { return m_color; }
    void setColor(const QColor &color)
    {
        m_color = color;
        controllook::setColors(*this, m_color, m_fontColor);
    }
    QString FontName() const { return this->font().family(); }
    void setFontName(const QString &name) { controllook::setFontName(*this, name); }
    int FontHeight() const { return this->font().pixelSize(); }
    void setFontHeight(int pixels) { controllook::setFontHeight(*this, pixels); }
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color)
    {
        m_fontColor = color;
        controllook::setColors(*this, m_color, m_fontColor);
    }
    int TabOrder() const { return m_tabOrder; }
    void setTabOrder(int order) { m_tabOrder = order; }

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        Field::focusInEvent(event);
        controllook::showSelection(*this, true);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        Field::focusOutEvent(event);
        controllook::showSelection(*this, false);
    }

private:
    QColor m_color = Qt::white;
    QColor m_fontColor = Qt::black;
    int m_tabOrder = -1;
};
