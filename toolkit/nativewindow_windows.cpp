// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/nativewindow.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <dwmapi.h>

#include <optional>

namespace {

constexpr char genericMessage[] = "windows_generic_MSG";

// Only Qt's Windows platform gives a form a window of the system's; the offscreen one the
// tests may run on gives none.
bool onSystemWindows()
{
    return QGuiApplication::platformName() == QLatin1String("windows");
}

// The application's own top-level window, as the classic toolkit has it: it carries the
// application title and the task bar button, and owns the forms, whose tool-window frames
// get no button of their own. It has no size, so it is never seen; activating it from the
// task bar activates the form that was active last, minimising it hides the forms with it.
class ApplicationWindow : public QAbstractNativeEventFilter
{
public:
    static ApplicationWindow &instance();

    void own(QWidget &form, const QString &title);
    void place(QWidget &form, const QPoint &outer);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override;

private:
    struct Form
    {
        QPointer<QWidget> widget;
        std::optional<QPoint> outer;
    };

    ApplicationWindow();
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);

    Form &entry(QWidget &form);
    void activateLastForm();
    Form *formOf(HWND handle);
    bool anyFormShown() const;
    void shown(HWND handle, const Form &form);

    HWND m_handle = nullptr;
    HWND m_lastActive = nullptr;
    QList<Form> m_forms;
};

constexpr wchar_t applicationClass[] = L"TApplication";
constexpr wchar_t mainIcon[] = L"MAINICON";
// Activation is handed on once the activation of the application window is through.
constexpr UINT activateFormMessage = WM_APP + 1;
// A form's frame is placed once Qt has shown it.
constexpr UINT placeFormFrame = WM_APP + 2;

HICON loadMainIcon(int metricX, int metricY)
{
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), mainIcon, IMAGE_ICON,
                                         GetSystemMetrics(metricX), GetSystemMetrics(metricY),
                                         LR_DEFAULTCOLOR));
}

ApplicationWindow &ApplicationWindow::instance()
{
    static ApplicationWindow *window = [] {
        auto *created = new ApplicationWindow;
        QCoreApplication::instance()->installNativeEventFilter(created);
        return created;
    }();
    return *window;
}

ApplicationWindow::ApplicationWindow()
{
    const HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = module;
    windowClass.hIcon = loadMainIcon(SM_CXICON, SM_CYICON);
    windowClass.hIconSm = loadMainIcon(SM_CXSMICON, SM_CYSMICON);
    windowClass.lpszClassName = applicationClass;
    RegisterClassExW(&windowClass);

    // A caption and a minimise box make it a window the task bar lists; no size, in the
    // middle of the screen, so that nothing of it shows.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    m_handle =
        CreateWindowExW(0, applicationClass, L"",
                        WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y,
                        0, 0, nullptr, nullptr, module, nullptr);
    SetWindowLongPtrW(m_handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The task bar and Alt+Tab ask the window for its icon before its class.
    SendMessageW(m_handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(windowClass.hIcon));
    SendMessageW(m_handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(windowClass.hIconSm));
}

ApplicationWindow::Form &ApplicationWindow::entry(QWidget &form)
{
    m_forms.removeIf([](const Form &known) { return !known.widget; });
    for (Form &known : m_forms) {
        if (known.widget == &form)
            return known;
    }
    m_forms.append({&form, std::nullopt});
    return m_forms.last();
}

void ApplicationWindow::own(QWidget &form, const QString &title)
{
    SetWindowTextW(m_handle, reinterpret_cast<const wchar_t *>(title.utf16()));
    entry(form);
}

void ApplicationWindow::place(QWidget &form, const QPoint &outer)
{
    entry(form).outer = outer;
}

ApplicationWindow::Form *ApplicationWindow::formOf(HWND handle)
{
    for (Form &form : m_forms) {
        if (form.widget && reinterpret_cast<HWND>(form.widget->internalWinId()) == handle)
            return &form;
    }
    return nullptr;
}

bool ApplicationWindow::anyFormShown() const
{
    for (const Form &form : m_forms) {
        if (form.widget && form.widget->isVisible())
            return true;
    }
    return false;
}

bool ApplicationWindow::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != genericMessage)
        return false;
    const MSG *msg = static_cast<const MSG *>(message);
    if (msg->message != WM_SHOWWINDOW && msg->message != placeFormFrame &&
        msg->message != WM_ACTIVATE)
        return false;
    Form *form = formOf(msg->hwnd);
    if (!form)
        return false;
    if (msg->message == WM_ACTIVATE) {
        if (LOWORD(msg->wParam) != WA_INACTIVE)
            m_lastActive = msg->hwnd;
        return false;
    }
    if (msg->message == placeFormFrame) {
        shown(msg->hwnd, *form);
        return true;
    }
    if (msg->wParam) {
        // Qt sets a top-level window's owner to its transient parent, none here, each time
        // it shows the window; the owner is set again after it.
        SetWindowLongPtrW(msg->hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(m_handle));
        if (!IsWindowVisible(m_handle))
            ShowWindow(m_handle, SW_SHOWNOACTIVATE);
        PostMessageW(msg->hwnd, placeFormFrame, 0, 0);
    } else if (msg->lParam == 0 && !anyFormShown()) {
        // Hidden by the program, not because the application window was minimised.
        ShowWindow(m_handle, SW_HIDE);
    }
    return false;
}

void ApplicationWindow::activateLastForm()
{
    HWND target = m_lastActive && formOf(m_lastActive) ? m_lastActive : nullptr;
    for (const Form &form : m_forms) {
        if (target)
            break;
        if (form.widget && form.widget->isVisible())
            target = reinterpret_cast<HWND>(form.widget->internalWinId());
    }
    if (target && IsWindowVisible(target) && IsWindowEnabled(target))
        SetForegroundWindow(target);
}

// Qt takes a part of every frame for the invisible resize borders of Windows 10, also of a
// frame that has none, and where there are none at all (Wine), and places the window that
// far off. The frame as the desktop draws it is moved to where the form asks.
void ApplicationWindow::shown(HWND handle, const Form &form)
{
    if (!form.outer)
        return;
    RECT window = {};
    GetWindowRect(handle, &window);
    RECT drawn = window;
    if (FAILED(DwmGetWindowAttribute(handle, DWMWA_EXTENDED_FRAME_BOUNDS, &drawn, sizeof(drawn))))
        drawn = window;
    const int right = form.outer->x() - drawn.left;
    const int down = form.outer->y() - drawn.top;
    if (right || down) {
        SetWindowPos(handle, nullptr, window.left + right, window.top + down, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

LRESULT CALLBACK ApplicationWindow::procedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    auto *self = reinterpret_cast<ApplicationWindow *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(w) != WA_INACTIVE && !HIWORD(w))
            PostMessageW(window, activateFormMessage, 0, 0);
        break;
    case activateFormMessage:
        if (self)
            self->activateLastForm();
        return 0;
    case WM_SIZE:
        // The forms go with the minimised application window, and come back with it.
        if (w == SIZE_MINIMIZED)
            ShowOwnedPopups(window, FALSE);
        else if (w == SIZE_RESTORED)
            ShowOwnedPopups(window, TRUE);
        break;
    case WM_CLOSE:
        // Closing from the task bar closes the main form, which ends the program.
        if (self && !self->m_forms.isEmpty() && self->m_forms.first().widget)
            self->m_forms.first().widget->close();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, w, l);
}

// Qt takes a key press for a key still held down, and repeats the text of that press, as
// long as no release of that key has come. A character the window system composed of a
// dead key and a letter (Wine's X input method) comes as the press of a key with no scan
// code, which is never released; so the next composed character would repeat the first.
// Each such press is ended by a release of its own, after Qt has taken the press and its
// character.
class ComposedCharacters : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != genericMessage)
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_KEYDOWN && scanCode(msg->lParam) == 0 && !isModifier(msg->wParam))
            PostMessageW(msg->hwnd, WM_KEYUP, msg->wParam, msg->lParam | releasedBits);
        return false;
    }

private:
    // Bit 30: the key was down before; bit 31: it is being released.
    static constexpr LPARAM releasedBits = LPARAM(0xC0000000u);

    static unsigned scanCode(LPARAM l) { return unsigned(l >> 16) & 0xFFu; }

    // Qt takes the release of a modifier it has no press of as one it has.
    static bool isModifier(WPARAM key)
    {
        switch (key) {
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
        case VK_LSHIFT:
        case VK_RSHIFT:
        case VK_LCONTROL:
        case VK_RCONTROL:
        case VK_LMENU:
        case VK_RMENU:
        case VK_LWIN:
        case VK_RWIN:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

namespace nativewindow {

// The tool window's own frame: the small caption with the close button only, a thin frame
// that cannot be dragged, no task bar button of its own (the application window has it).
Qt::WindowFlags toolWindowFlags()
{
    return Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
           Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}

void nameOnDesktop(QWidget &form, const QString &title)
{
    if (onSystemWindows())
        ApplicationWindow::instance().own(form, title);
}

void placeFrame(QWidget &form, const QPoint &outer)
{
    if (onSystemWindows())
        ApplicationWindow::instance().place(form, outer);
}

void mendKeyboardInput()
{
    static ComposedCharacters *filter = [] {
        auto *created = new ComposedCharacters;
        QCoreApplication::instance()->installNativeEventFilter(created);
        return created;
    }();
    Q_UNUSED(filter);
}

} // namespace nativewindow
