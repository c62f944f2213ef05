// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// What Windows itself says of a program's window, for the tests of the real program: its
// frame's styles, where its client area lies, who owns it and what the task bar lists,
// and what becomes of it when its task bar button is minimised and activated again.
//
// Usage: windowprobe frame CAPTION
//        windowprobe restore CAPTION
// It waits for a top-level window captioned CAPTION, and writes one "name=value" line each.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr DWORD waitMilliseconds = 20000;
constexpr DWORD stepMilliseconds = 100;

std::string utf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), size, nullptr,
                        nullptr);
    return bytes;
}

std::wstring titleOf(HWND window)
{
    wchar_t text[512] = {};
    GetWindowTextW(window, text, int(std::size(text)));
    return text;
}

template <class Condition> bool waitFor(Condition condition)
{
    for (DWORD waited = 0; waited < waitMilliseconds; waited += stepMilliseconds) {
        if (condition())
            return true;
        Sleep(stepMilliseconds);
    }
    return condition();
}

HWND findWindow(const std::wstring &caption)
{
    HWND found = nullptr;
    waitFor([&] {
        found = FindWindowW(nullptr, caption.c_str());
        return found && IsWindowVisible(found);
    });
    return found;
}

// The windows of a process that the task bar shows a button for: visible, owned by no
// other window, and no tool window unless it asks for a button.
std::vector<HWND> taskBarWindows(DWORD process)
{
    struct Search
    {
        DWORD process;
        std::vector<HWND> found;
    } search{process, {}};
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto *s = reinterpret_cast<Search *>(parameter);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            const LONG_PTR extended = GetWindowLongPtrW(window, GWL_EXSTYLE);
            const bool listed = (extended & WS_EX_APPWINDOW) ||
                                (!GetWindow(window, GW_OWNER) && !(extended & WS_EX_TOOLWINDOW));
            if (owner == s->process && IsWindowVisible(window) && listed)
                s->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void line(const char *name, const std::string &value)
{
    std::printf("%s=%s\n", name, value.c_str());
}

void line(const char *name, long long value)
{
    std::printf("%s=%lld\n", name, value);
}

void hexLine(const char *name, unsigned long long value)
{
    std::printf("%s=0x%08llx\n", name, value);
}

int frame(HWND window)
{
    hexLine("style", static_cast<unsigned long long>(GetWindowLongPtrW(window, GWL_STYLE)));
    hexLine("exstyle", static_cast<unsigned long long>(GetWindowLongPtrW(window, GWL_EXSTYLE)));

    RECT outer = {};
    GetWindowRect(window, &outer);
    std::printf("outer=%ld,%ld\n", outer.left, outer.top);
    std::printf("window=%ldx%ld at %ld,%ld\n", outer.right - outer.left, outer.bottom - outer.top,
                outer.left, outer.top);
    RECT client = {};
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    std::printf("client=%ldx%ld at %ld,%ld\n", client.right, client.bottom, origin.x, origin.y);

    const HWND owner = GetWindow(window, GW_OWNER);
    line("owner", owner ? utf8(titleOf(owner)) : std::string("(none)"));
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    std::string listed;
    for (HWND shown : taskBarWindows(process))
        listed += (listed.empty() ? "" : "|") + utf8(titleOf(shown));
    line("taskbar", listed);
    line("scrollbar", GetSystemMetrics(SM_CXVSCROLL));
    line("hscrollbar", GetSystemMetrics(SM_CYHSCROLL));
    return 0;
}

// Minimises the window that owns the form, as its task bar button does, and activates it
// again.
int restore(HWND window)
{
    const HWND owner = GetWindow(window, GW_OWNER);
    if (!owner) {
        line("error", "the window has no owner");
        return 1;
    }
    ShowWindow(owner, SW_MINIMIZE);
    line("hidden", waitFor([&] { return !IsWindowVisible(window); }) ? 1 : 0);
    ShowWindow(owner, SW_RESTORE);
    SetForegroundWindow(owner);
    line("shown", waitFor([&] { return IsWindowVisible(window) != FALSE; }) ? 1 : 0);
    line("active", waitFor([&] { return GetForegroundWindow() == window; }) ? 1 : 0);
    const HWND foreground = GetForegroundWindow();
    line("foreground", foreground ? utf8(titleOf(foreground)) : std::string("(none)"));
    return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage: windowprobe frame|restore CAPTION\n");
        return 2;
    }
    const std::wstring command = argv[1];
    const HWND window = findWindow(argv[2]);
    if (!window) {
        line("error", "no such window");
        return 1;
    }
    if (command == L"frame")
        return frame(window);
    if (command == L"restore")
        return restore(window);
    std::fprintf(stderr, "Usage: windowprobe frame|restore CAPTION\n");
    return 2;
}
