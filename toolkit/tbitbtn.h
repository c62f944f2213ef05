// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractButton>
#include <QImage>

// A push button that draws a cell of its picture strip instead of the usual face. It
// fires OnClick on a mouse click, and on Space or Enter while it has the focus.
class TBitBtn : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QImage Glyph READ Glyph WRITE setGlyph)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE setNumGlyphs)
    Q_PROPERTY(TButtonLayout Layout READ Layout WRITE setGlyphLayout)
    Q_PROPERTY(int Margin READ Margin WRITE setMargin)
    Q_PROPERTY(int Spacing READ Spacing WRITE setSpacing)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE setTabOrder)

public:
    // The picture above the caption, the one layout the painter draws.
    enum TButtonLayout
    {
        blGlyphTop,
    };
    Q_ENUM(TButtonLayout)

    explicit TBitBtn(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }

    QImage Glyph() const { return m_glyph; }
    void setGlyph(const QImage &glyph);
    // A strip built into the program, by its resource name.
    void setGlyph(const QString &resource);

    int NumGlyphs() const { return m_numGlyphs; }
    void setNumGlyphs(int count);
    TButtonLayout Layout() const { return m_layout; }
    void setGlyphLayout(TButtonLayout layout);
    // -1 centres picture and caption together.
    int Margin() const { return m_margin; }
    void setMargin(int margin);
    int Spacing() const { return m_spacing; }
    void setSpacing(int spacing);
    int TabOrder() const { return m_tabOrder; }
    void setTabOrder(int order) { m_tabOrder = order; }

signals:
    void OnClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QImage m_glyph;
    int m_numGlyphs = 1;
    TButtonLayout m_layout = blGlyphTop;
    int m_margin = -1;
    int m_spacing = 4;
    int m_tabOrder = -1;
    // The time, on the clock of the key events, until which the last Enter was handled.
    qint64 m_clickHandledUntil = -1;
};
