// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QWidget>

// Shows a picture at its natural size from the control's own top-left corner: never
// stretched or centred, cut off at the control's edges, opaque wherever it covers it.
class TImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QImage Picture READ Picture WRITE setPicture)

public:
    explicit TImage(QWidget *parent = nullptr);

    QImage Picture() const { return m_drawn; }
    void setPicture(const QImage &picture);
    // A JPEG picture built into the program, by its resource name.
    void setPicture(const QString &jpegResource);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateOpacity();

    // A decoded JPEG is kept as it comes, in 24 bits: the background is large, and its
    // 32-bit form would cost a third more memory; painting converts only what it shows.
    QImage m_drawn;
};
