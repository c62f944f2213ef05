// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/tform.h"

#include "toolkit/controllook.h"
#include "toolkit/nativewindow.h"
#include "toolkit/tapplication.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

constexpr char tabOrderProperty[] = "TabOrder";

constexpr Qt::WindowStates enlargedStates = Qt::WindowMaximized | Qt::WindowFullScreen;

bool changesScrollRange(QEvent::Type type)
{
    return type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move ||
           type == QEvent::Resize;
}

// Qt tells a scroll area to a screen reader as a plain pane; as a top-level window the
// form is a window, which a screen reader names by its caption when it becomes active.
QAccessibleInterface *windowInterface(const QString &className, QObject *object)
{
    if (className != QLatin1String("TForm"))
        return nullptr;
    auto *form = static_cast<TForm *>(object);
    return form->isWindow() ? new QAccessibleWidget(form, QAccessible::Window) : nullptr;
}

} // namespace

TForm::TForm(QWidget *parent) : QScrollArea(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(windowInterface);
        return true;
    }();
    Q_UNUSED(installed);

    setFrameShape(QFrame::NoFrame);
    // The window itself is no tab stop; only its controls are.
    setFocusPolicy(Qt::NoFocus);
    // The form's colour is painted, not put into a palette: a palette would pass it on to
    // every control, whose frames and faces are drawn in the system colours.
    viewport()->setAutoFillBackground(false);
    // Until the description gives a colour, the form is in the button face colour.
    m_color = palette().color(QPalette::Button);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TForm::setLeft(int left)
{
    m_left = left;
    move(m_left, m_top);
    nativewindow::placeFrame(*this, QPoint(m_left, m_top));
}

void TForm::setTop(int top)
{
    m_top = top;
    move(m_left, m_top);
    nativewindow::placeFrame(*this, QPoint(m_left, m_top));
}

void TForm::setBorderStyle(TFormBorderStyle style)
{
    m_borderStyle = style;
    setWindowFlags(style == bsToolWindow ? nativewindow::toolWindowFlags()
                                         : Qt::WindowFlags(Qt::Window));
}

void TForm::setColor(const QColor &color)
{
    m_color = color;
    viewport()->update();
}

void TForm::setFontName(const QString &name)
{
    controllook::setFontName(*this, name);
}

void TForm::setFontHeight(int pixels)
{
    controllook::setFontHeight(*this, pixels);
}

void TForm::setAutoScroll(bool on)
{
    m_autoScroll = on;
    const Qt::ScrollBarPolicy policy = on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

void TForm::finishCreate()
{
    // The scrolled client area lets the form's colour show through wherever no control
    // covers it.
    if (QWidget *client = clientArea())
        client->setAutoFillBackground(false);
    if (m_borderStyle == bsToolWindow)
        setFixedSize(size());

    if (QWidget *client = clientArea()) {
        for (QWidget *control : client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            control->installEventFilter(this);
    }
    orderTabStops();
    updateScrollRange();

    emit OnCreate();
}

void TForm::orderTabStops()
{
    if (!clientArea())
        return;
    std::vector<std::pair<int, QWidget *>> stops;
    for (QWidget *control : clientArea()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QVariant order = control->property(tabOrderProperty);
        if (order.isValid() && order.toInt() >= 0)
            stops.emplace_back(order.toInt(), control);
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1].second, stops[i].second);
}

// The client area reaches to the right and bottom edges of the furthest visible control,
// never left of or above its origin; the scroll bars follow from that.
void TForm::updateScrollRange()
{
    QWidget *client = clientArea();
    if (!client)
        return;
    int right = 0;
    int bottom = 0;
    for (QWidget *control : client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control->isHidden())
            continue;
        right = std::max(right, control->geometry().right() + 1);
        bottom = std::max(bottom, control->geometry().bottom() + 1);
    }
    client->resize(right, bottom);
}

bool TForm::event(QEvent *event)
{
    // Desktops may offer full screen or maximising even to a window of fixed size; the
    // window goes back to its normal state.
    if (event->type() == QEvent::WindowStateChange && m_borderStyle == bsToolWindow &&
        (windowState() & enlargedStates)) {
        QTimer::singleShot(0, this, [this] { setWindowState(windowState() & ~enlargedStates); });
    }
    if (event->type() == QEvent::Show)
        updateScrollRange();
    if (event->type() == QEvent::WindowActivate && !m_activatedBefore) {
        m_activatedBefore = true;
        QWidget *active =
            m_activeControl.isEmpty() ? nullptr : findChild<QWidget *>(m_activeControl);
        // A click into a control before the first activation came (as without a window
        // manager) has put the focus there already, and the user's choice wins.
        if (active && !focusWidget())
            active->setFocus(Qt::OtherFocusReason);
    }
    return QScrollArea::event(event);
}

void TForm::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), m_color);
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != clientArea() && watched->parent() == clientArea() &&
        changesScrollRange(event->type()))
        updateScrollRange();
    return QScrollArea::eventFilter(watched, event);
}

void TForm::closeEvent(QCloseEvent *event)
{
    QScrollArea::closeEvent(event);
    // Closing the main form ends the program, whatever kind of window it is.
    if (event->isAccepted() && Application && Application->MainForm() == this)
        Application->Terminate();
}
