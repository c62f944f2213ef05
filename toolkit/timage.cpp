// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/timage.h"

#include "toolkit/jpegpicture.h"

#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QResource>

TImage::TImage(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TImage::setPicture(const QImage &picture)
{
    m_drawn = picture.format() == QImage::Format_RGB888
                  ? picture
                  : picture.convertToFormat(QImage::Format_RGB32);
    // Drawn pixel for pixel, whatever the screen's scale.
    m_drawn.setDevicePixelRatio(1.0);
    updateOpacity();
    update();
}

void TImage::setPicture(const QString &jpegResource)
{
    // Read where the resource lies, without a copy, unless it was stored compressed.
    const QResource resource(jpegResource);
    QImage picture;
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        picture = decodeJpeg(
            QByteArrayView(reinterpret_cast<const char *>(resource.data()), resource.size()));
    } else {
        QFile file(jpegResource);
        if (file.open(QIODevice::ReadOnly))
            picture = decodeJpeg(file.readAll());
    }
    setPicture(picture);
}

void TImage::paintEvent(QPaintEvent *event)
{
    if (m_drawn.isNull())
        return;
    QPainter painter(this);
    painter.setClipRect(event->rect());
    painter.drawImage(QPoint(0, 0), m_drawn);
}

void TImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateOpacity();
}

// Where the picture covers the whole control, nothing behind it needs painting first.
void TImage::updateOpacity()
{
    const bool covers =
        !m_drawn.isNull() && m_drawn.width() >= width() && m_drawn.height() >= height();
    setAttribute(Qt::WA_OpaquePaintEvent, covers);
}
