// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "tcustomedit.h"

#include <QLineEdit>

#include <string>

// A single-line input field. Its text is always representable in code page 1252: a
// character without a byte of its own turns into "?" as soon as it is typed or pasted,
// and a pasted line break into a blank.
class TEdit : public TCustomEdit<QLineEdit>
{
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(int FontHeight READ FontHeight WRITE setFontHeight)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE setTabOrder)

public:
    explicit TEdit(QWidget *parent = nullptr);

    // The whole text, in code page 1252.
    std::string Text() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Qt's editor under the field, whose timer makes the caret blink.
    QObject *m_lineControl = nullptr;
};
