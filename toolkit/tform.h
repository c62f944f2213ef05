// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QScrollArea>
#include <QString>

// A window built from a window description: its controls lie on the scrolled client
// area, which scrolls automatically to reach every visible control.
class TForm : public QScrollArea
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int Left READ Left WRITE setLeft)
    Q_PROPERTY(int Top READ Top WRITE setTop)
    Q_PROPERTY(TFormBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(int FontHeight READ FontHeight WRITE setFontHeight)
    Q_PROPERTY(QString ActiveControl READ ActiveControl WRITE setActiveControl)
    Q_PROPERTY(bool AutoScroll READ AutoScroll WRITE setAutoScroll)
    Q_PROPERTY(bool Visible READ VisibleAfterCreate WRITE setVisibleAfterCreate)

public:
    enum TFormBorderStyle
    {
        bsSizeable,
        // A fixed frame with only a close button; the window can be neither resized nor
        // maximised or minimised from it. Where the desktop keeps tool windows off its task
        // bar, the caption bar is its own (nativewindow.h).
        bsToolWindow,
    };
    Q_ENUM(TFormBorderStyle)

    explicit TForm(QWidget *parent = nullptr);

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }

    int Left() const { return m_left; }
    void setLeft(int left);
    int Top() const { return m_top; }
    void setTop(int top);

    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TFormBorderStyle style);

    // The colour of the client area wherever no control covers it; the controls keep
    // the system colours.
    QColor Color() const { return m_color; }
    void setColor(const QColor &color);

    // The window font, which the picture buttons use for their captions.
    QString FontName() const { return font().family(); }
    void setFontName(const QString &name);
    int FontHeight() const { return font().pixelSize(); }
    void setFontHeight(int pixels);

    // The control, by name, that has the focus when the window is first activated, unless
    // the user has put the focus elsewhere before.
    QString ActiveControl() const { return m_activeControl; }
    void setActiveControl(const QString &name) { m_activeControl = name; }

    bool AutoScroll() const { return m_autoScroll; }
    void setAutoScroll(bool on);

    // Whether the window is shown at the end of its construction.
    bool VisibleAfterCreate() const { return m_visibleAfterCreate; }
    void setVisibleAfterCreate(bool visible) { m_visibleAfterCreate = visible; }

    // The client area that the controls lie on.
    QWidget *clientArea() const { return widget(); }

signals:
    void OnCreate();

protected:
    // Called by the form class once its description is read: applies the settings that
    // need every control, then runs the creation handler.
    void finishCreate();

    bool event(QEvent *event) override;
    // Paints the viewport, behind the client area and its controls.
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void orderTabStops();
    void updateScrollRange();

    int m_left = 0;
    int m_top = 0;
    TFormBorderStyle m_borderStyle = bsSizeable;
    QColor m_color;
    QString m_activeControl;
    bool m_autoScroll = true;
    bool m_visibleAfterCreate = false;
    bool m_activatedBefore = false;
};
