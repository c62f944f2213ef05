// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/tbitbtn.h"

#include "toolkit/buttonpainter.h"
#include "toolkit/tapplication.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>

TBitBtn::TBitBtn(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this,
            [this] { TApplication::dispatch([this] { emit OnClick(); }); });
}

void TBitBtn::setGlyph(const QImage &glyph)
{
    m_glyph = glyph;
    update();
}

void TBitBtn::setGlyph(const QString &resource)
{
    setGlyph(QImage(resource));
}

void TBitBtn::setNumGlyphs(int count)
{
    m_numGlyphs = count;
    update();
}

void TBitBtn::setGlyphLayout(TButtonLayout layout)
{
    m_layout = layout;
    update();
}

void TBitBtn::setMargin(int margin)
{
    m_margin = margin;
    update();
}

void TBitBtn::setSpacing(int spacing)
{
    m_spacing = spacing;
    update();
}

void TBitBtn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const PictureButtonLook look{m_glyph, m_numGlyphs, m_margin, m_spacing, text(), font()};
    const PictureButtonState state{isDown(), hasFocus()};
    paintPictureButton(painter, rect(), look, state, palette());
}

// Space is the push button's own key and clicks on release; Enter clicks at once, and
// again with every repeat, as a focused push button does on the toolkit's home platform.
// Repeats that the keyboard sent while a click was still being handled are dropped, so a
// held key never piles up clicks behind a slow one.
void TBitBtn::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (event->isAutoRepeat() && qint64(event->timestamp()) <= m_clickHandledUntil)
            return;
        QElapsedTimer handling;
        handling.start();
        click();
        m_clickHandledUntil = qint64(event->timestamp()) + handling.elapsed();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
