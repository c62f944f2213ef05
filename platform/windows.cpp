// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The platform's calls on Windows. Paths arrive as UTF-8 and go to the system's wide
// calls as UTF-16, so that every name a folder can hold is reachable, whatever the ANSI
// code page. Standard streams are written and read through their handles: the bytes as
// they are to a file or a pipe, and as UTF-16 text to a console, which shows it whatever
// its code page.

#include "platform/platform.h"

#include "platform/boundedread.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <memory>
#include <utility>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <shellapi.h>
#include <wincrypt.h>
#define SECURITY_WIN32
#include <schannel.h>
#include <security.h>

namespace platform {

// Windows' C library has no number for it.
const int quotaExceeded = 0x7e00;

namespace {

#ifndef ERROR_DISK_QUOTA_EXCEEDED
constexpr DWORD ERROR_DISK_QUOTA_EXCEEDED = 1295;
#endif

std::wstring wide(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring text(std::size_t(std::max(length, 0)), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), length);
    return text;
}

// A path as the wide calls take it. Near MAX_PATH, they take a path only whole, in the
// form that lifts the limit (\\?\C:\...), which they then take as it stands; shorter ones
// stay as they are, so that Windows trims a name's trailing dots and blanks as always.
std::wstring systemPath(std::string_view utf8)
{
    std::wstring path = wide(utf8);
    // Room left for the name of an entry in a folder, which the calls here add.
    constexpr std::size_t shortEnough = MAX_PATH - 64;
    if (path.size() < shortEnough || path.starts_with(L"\\\\?\\"))
        return path;
    const DWORD length = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return path;
    std::wstring full(length, L'\0');
    full.resize(::GetFullPathNameW(path.c_str(), length, full.data(), nullptr));
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::string utf8Of(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                             nullptr, nullptr);
    std::string bytes(std::size_t(std::max(length, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), length, nullptr,
                          nullptr);
    return bytes;
}

// The errno value the messages word for the system's error.
int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_CANNOT_MAKE:
        return EACCES;
    case ERROR_PRIVILEGE_NOT_HELD:
        return EPERM;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_DISK_QUOTA_EXCEEDED:
        return quotaExceeded;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
        return EPIPE;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    case ERROR_NOT_READY:
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
        return EIO;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    default:
        return EINVAL;
    }
}

int lastErrno()
{
    return errnoOf(::GetLastError());
}

HANDLE handleOf(int fd)
{
    // The standard streams as the system holds them, whatever the C library's numbers say.
    static constexpr DWORD standard[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    if (fd >= 0 && fd < 3) {
        const HANDLE handle = ::GetStdHandle(standard[fd]);
        return handle == nullptr ? INVALID_HANDLE_VALUE : handle;
    }
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

bool isConsole(HANDLE handle)
{
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

struct CloseHandle
{
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, CloseHandle>;

Handle opened(HANDLE handle)
{
    return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// Links as a person makes them (mklink, with or without /D, and /J); other reparse
// points, such as a cloud file's placeholder, are the file or folder they stand for.
bool isLinkTag(DWORD tag)
{
    return tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT;
}

#ifndef IO_REPARSE_TAG_AF_UNIX
constexpr DWORD IO_REPARSE_TAG_AF_UNIX = 0x80000023;
#endif

struct HandleKind
{
    DWORD type = FILE_TYPE_UNKNOWN;
    DWORD attributes = 0;
    DWORD tag = 0;
};

HandleKind kindOfHandle(HANDLE handle)
{
    HandleKind kind;
    kind.type = ::GetFileType(handle);
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (kind.type == FILE_TYPE_DISK &&
        ::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof info)) {
        kind.attributes = info.FileAttributes;
        kind.tag = info.ReparseTag;
    }
    return kind;
}

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opened to be looked at, a folder too, at the link itself or at its end.
Handle openToLookAt(const std::wstring &path, bool follow, DWORD access = 0)
{
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    return opened(
        ::CreateFileW(path.c_str(), access, shareAll, nullptr, OPEN_EXISTING, flags, nullptr));
}

EntryKind entryKindOf(const HandleKind &kind)
{
    switch (kind.type) {
    case FILE_TYPE_CHAR:
        return EntryKind::device;
    case FILE_TYPE_PIPE:
        return EntryKind::pipe;
    case FILE_TYPE_DISK:
        break;
    default:
        return EntryKind::device;
    }
    if ((kind.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        if (isLinkTag(kind.tag))
            return EntryKind::link;
        if (kind.tag == IO_REPARSE_TAG_AF_UNIX)
            return EntryKind::socket;
    }
    return (kind.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::folder : EntryKind::file;
}

// What is left of a console's input after a read that took less than it gave.
std::string consoleInputLeft;

long readConsole(HANDLE console, char *into, std::size_t size)
{
    while (consoleInputLeft.empty()) {
        wchar_t typed[4096];
        DWORD got = 0;
        if (!::ReadConsoleW(console, typed, DWORD(std::size(typed)), &got, nullptr)) {
            errno = lastErrno();
            return -1;
        }
        std::wstring_view text(typed, got);
        // Ctrl+Z at the start of a line ends the input, as the console's own programs
        // take it.
        if (got == 0 || text.front() == L'\x1a')
            return 0;
        std::wstring lines;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
                continue;
            lines += text[i];
        }
        consoleInputLeft = utf8Of(lines);
    }
    const std::size_t taken = std::min(size, consoleInputLeft.size());
    std::memcpy(into, consoleInputLeft.data(), taken);
    consoleInputLeft.erase(0, taken);
    return long(taken);
}

// Where `bytes` ends before a character it cuts off at its end, which the next write to
// the console finishes.
std::size_t wholeCharacters(std::string_view bytes)
{
    std::size_t back = 0;
    while (back < 3 && back < bytes.size() &&
           (static_cast<unsigned char>(bytes[bytes.size() - 1 - back]) & 0xC0) == 0x80)
        ++back;
    if (back == bytes.size())
        return bytes.size();
    const auto lead = static_cast<unsigned char>(bytes[bytes.size() - 1 - back]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return length > back + 1 ? bytes.size() - back - 1 : bytes.size();
}

// The start of a character that the last write to each standard stream's console ended in.
std::string consoleCarry[3];

long writeConsole(int fd, HANDLE console, const char *bytes, std::size_t size)
{
    const std::size_t taken = std::min<std::size_t>(size, 1 << 16);
    std::string *carry = fd >= 0 && fd < 3 ? &consoleCarry[fd] : nullptr;
    std::string text = carry ? *carry : std::string();
    text.append(bytes, taken);
    const std::size_t whole = carry ? wholeCharacters(text) : text.size();
    if (carry)
        carry->assign(text, whole);
    const std::wstring shown = wide(std::string_view(text).substr(0, whole));
    std::size_t done = 0;
    while (done < shown.size()) {
        DWORD written = 0;
        if (!::WriteConsoleW(console, shown.data() + done, DWORD(shown.size() - done), &written,
                             nullptr)) {
            errno = lastErrno();
            return -1;
        }
        done += written;
    }
    return long(taken);
}

// The standard streams a caller closed: reading and writing fail on them as on POSIX.
bool closedStream[3] = {};

bool isClosedStream(int fd)
{
    return fd >= 0 && fd < 3 && closedStream[fd];
}

// The stream's handle, or INVALID_HANDLE_VALUE with errno set when it is not open.
HANDLE openStream(int fd)
{
    const HANDLE handle = isClosedStream(fd) ? INVALID_HANDLE_VALUE : handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE)
        errno = EBADF;
    return handle;
}

} // namespace

void holdClosedStandardStreams()
{
    // The C library's calls on a number that is not open fail here rather than end the
    // program, as they may by default.
    const _invalid_parameter_handler previous = ::_set_invalid_parameter_handler(
        [](const wchar_t *, const wchar_t *, const wchar_t *, unsigned, uintptr_t) {});
    for (const int fd : {standardInput, standardOutput, standardError}) {
        if (handleOf(fd) == INVALID_HANDLE_VALUE) {
            closedStream[fd] = true;
            // NUL holds the C library's number, so that the next file opened does not take
            // it and get what the library writes there.
            const int placeholder = ::_wopen(L"NUL", fd == standardInput ? _O_WRONLY : _O_RDONLY);
            if (placeholder >= 0 && placeholder != fd) {
                ::_dup2(placeholder, fd);
                ::_close(placeholder);
            }
        }
        // What the C library writes goes out as it is, without a "\r" before each "\n".
        ::_setmode(fd, _O_BINARY);
    }
    ::_set_invalid_parameter_handler(previous);
    // The progress line rewrites itself with the terminal's control sequences.
    for (const int fd : {standardOutput, standardError}) {
        const HANDLE handle = handleOf(fd);
        DWORD mode = 0;
        if (isConsole(handle) && ::GetConsoleMode(handle, &mode))
            ::SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
}

bool isTerminal(int fd)
{
    return !isClosedStream(fd) && isConsole(handleOf(fd));
}

bool inputWaiting(int fd)
{
    if (isClosedStream(fd))
        return true;
    const HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE)
        return true;
    switch (::GetFileType(handle)) {
    case FILE_TYPE_PIPE: {
        DWORD available = 0;
        // A pipe whose writer is gone returns at once too, with its end.
        return !::PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) || available > 0;
    }
    case FILE_TYPE_CHAR:
        return isConsole(handle) ? !consoleInputLeft.empty() : true;
    default:
        return true;
    }
}

long readSome(int fd, char *into, std::size_t size)
{
    const HANDLE handle = openStream(fd);
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    if (isConsole(handle))
        return readConsole(handle, into, size);
    DWORD got = 0;
    if (!::ReadFile(handle, into, DWORD(std::min<std::size_t>(size, 1 << 30)), &got, nullptr)) {
        const DWORD error = ::GetLastError();
        // A pipe whose writer has gone has come to its end.
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
            return 0;
        errno = errnoOf(error);
        return -1;
    }
    return long(got);
}

long writeSome(int fd, const char *bytes, std::size_t size)
{
    const HANDLE handle = openStream(fd);
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    if (size == 0)
        return 0;
    if (isConsole(handle))
        return writeConsole(fd, handle, bytes, size);
    DWORD written = 0;
    if (!::WriteFile(handle, bytes, DWORD(std::min<std::size_t>(size, 1 << 30)), &written,
                     nullptr)) {
        errno = lastErrno();
        return -1;
    }
    return long(written);
}

bool writeAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const long written = writeSome(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0)
            return false;
        done += std::size_t(written);
    }
    return true;
}

std::string inTerminalEncoding(std::string utf8)
{
    // A console is written in UTF-16, which has every character.
    return utf8;
}

const char *endOfInputHint()
{
    return "Strg+Z am Anfang einer Zeile, dann die Eingabetaste, beendet die Eingabe";
}

std::string pathForNarrowCalls(const std::string &path)
{
    const auto ascii = [](const auto &text) {
        return std::all_of(text.begin(), text.end(), [](auto c) { return unsigned(c) < 0x80; });
    };
    if (ascii(path))
        return path;
    const std::wstring wide = systemPath(path);
    const DWORD length = ::GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (length == 0)
        return {};
    std::wstring shortForm(length, L'\0');
    shortForm.resize(::GetShortPathNameW(wide.c_str(), shortForm.data(), length));
    return ascii(shortForm) ? utf8Of(shortForm) : std::string();
}

bool windowsNames()
{
    return true;
}

const char *errorName(int error)
{
    struct Named
    {
        int error;
        const char *name;
    };
    static constexpr Named names[] = {
        {EPERM, "EPERM"},
        {ENOENT, "ENOENT"},
        {ESRCH, "ESRCH"},
        {EINTR, "EINTR"},
        {EIO, "EIO"},
        {ENXIO, "ENXIO"},
        {E2BIG, "E2BIG"},
        {ENOEXEC, "ENOEXEC"},
        {EBADF, "EBADF"},
        {ECHILD, "ECHILD"},
        {EAGAIN, "EAGAIN"},
        {ENOMEM, "ENOMEM"},
        {EACCES, "EACCES"},
        {EFAULT, "EFAULT"},
        {EBUSY, "EBUSY"},
        {EEXIST, "EEXIST"},
        {EXDEV, "EXDEV"},
        {ENODEV, "ENODEV"},
        {ENOTDIR, "ENOTDIR"},
        {EISDIR, "EISDIR"},
        {EINVAL, "EINVAL"},
        {ENFILE, "ENFILE"},
        {EMFILE, "EMFILE"},
        {ENOTTY, "ENOTTY"},
        {EFBIG, "EFBIG"},
        {ENOSPC, "ENOSPC"},
        {ESPIPE, "ESPIPE"},
        {EROFS, "EROFS"},
        {EMLINK, "EMLINK"},
        {EPIPE, "EPIPE"},
        {EDOM, "EDOM"},
        {ERANGE, "ERANGE"},
        {EDEADLK, "EDEADLK"},
        {ENAMETOOLONG, "ENAMETOOLONG"},
        {ENOLCK, "ENOLCK"},
        {ENOSYS, "ENOSYS"},
        {ENOTEMPTY, "ENOTEMPTY"},
        {EILSEQ, "EILSEQ"},
        {ELOOP, "ELOOP"},
        {ECONNRESET, "ECONNRESET"},
        {ECONNREFUSED, "ECONNREFUSED"},
        {ETIMEDOUT, "ETIMEDOUT"},
        {EHOSTUNREACH, "EHOSTUNREACH"},
        {ENETUNREACH, "ENETUNREACH"},
        {EOVERFLOW, "EOVERFLOW"},
        {ENOTSUP, "ENOTSUP"},
        {quotaExceeded, "EDQUOT"},
    };
    for (const Named &named : names) {
        if (named.error == error)
            return named.name;
    }
    return nullptr;
}

std::vector<std::string> argumentBytes(int argc, char **argv)
{
    // The C library's arguments are in the ANSI code page, which lacks most characters;
    // the wide command line has them all.
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&::LocalFree)> wideArguments(
        ::CommandLineToArgvW(::GetCommandLineW(), &count), &::LocalFree);
    if (!wideArguments)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(utf8Of(wideArguments.get()[i]));
    return arguments;
}

namespace {

// The temporary file being written, for the console's control handler to remove.
wchar_t pendingPath[32768];
std::atomic<bool> pending{false};

// Held by the writer while it makes and notes the file, and while it renames it and drops
// the note; the handler, which runs in a thread of its own, waits for the writer to let go
// and then keeps it for good, as the program ends.
std::atomic_flag pendingInUse = ATOMIC_FLAG_INIT;

void takePending()
{
    while (pendingInUse.test_and_set(std::memory_order_acquire))
        ::Sleep(0);
}

void releasePending()
{
    pendingInUse.clear(std::memory_order_release);
}

// Ctrl+C, Ctrl+Break, the console closed, the user logged off: the program ends as it
// would have without the handler, the temporary file removed first.
BOOL WINAPI removePendingAndStop(DWORD)
{
    takePending();
    if (pending.load())
        ::DeleteFileW(pendingPath);
    ::TerminateProcess(::GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return TRUE;
}

// The six "X" at the end of `pattern`, replaced by letters and digits not yet taken.
HANDLE makeTemporary(std::wstring &pattern, int &error)
{
    static constexpr wchar_t letters[] =
        L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<unsigned long long> counter{0};
    const std::size_t start = pattern.size() - 6;
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned long long seed = ::GetTickCount64() * 6364136223846793005ULL +
                                  ::GetCurrentProcessId() * 1442695040888963407ULL + ++counter;
        for (std::size_t i = start; i < pattern.size(); ++i) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            pattern[i] = letters[(seed >> 33) % 62];
        }
        // Deleting is shared, so that the control handler can remove it while it is open.
        const HANDLE file =
            ::CreateFileW(pattern.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS) {
            error = lastErrno();
            return INVALID_HANDLE_VALUE;
        }
    }
    error = EEXIST;
    return INVALID_HANDLE_VALUE;
}

bool writeAllTo(HANDLE file, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data() + done,
                         DWORD(std::min<std::size_t>(bytes.size() - done, 1 << 30)), &written,
                         nullptr))
            return false;
        done += written;
    }
    return true;
}

} // namespace

EntryKind entryKind(const std::string &path, bool follow)
{
    const Handle handle = openToLookAt(systemPath(path), follow);
    return handle ? entryKindOf(kindOfHandle(handle.get())) : EntryKind::none;
}

FileReading readRegularFile(const std::string &path, std::size_t limit)
{
    FileReading reading;
    const Handle file = openToLookAt(systemPath(path), false, GENERIC_READ);
    if (!file) {
        const DWORD error = ::GetLastError();
        // A name Windows does not allow names nothing either.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
            error == ERROR_INVALID_NAME) {
            reading.outcome = FileReading::Outcome::missing;
        } else {
            reading.outcome = FileReading::Outcome::failed;
            reading.error = errnoOf(error);
        }
        return reading;
    }
    switch (entryKindOf(kindOfHandle(file.get()))) {
    case EntryKind::file:
        break;
    case EntryKind::link:
        reading.outcome = FileReading::Outcome::link;
        return reading;
    case EntryKind::folder:
        reading.outcome = FileReading::Outcome::folder;
        return reading;
    default:
        reading.outcome = FileReading::Outcome::notRegular;
        return reading;
    }
    reading.outcome = FileReading::Outcome::failed;
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file.get(), &size)) {
        reading.error = lastErrno();
        return reading;
    }
    if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > limit) {
        reading.outcome = FileReading::Outcome::tooLarge;
        return reading;
    }
    readToLimit(reading, std::size_t(size.QuadPart), limit, [&file](char *into, std::size_t count) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), into, DWORD(std::min<std::size_t>(count, 1 << 30)), &got,
                        nullptr)) {
            errno = lastErrno();
            return -1L;
        }
        return long(got);
    });
    return reading;
}

std::string readRegularFileHead(const std::string &path, std::size_t size)
{
    const Handle file = openToLookAt(systemPath(path), false, GENERIC_READ);
    if (!file || entryKindOf(kindOfHandle(file.get())) != EntryKind::file)
        return {};
    std::string head(size, '\0');
    DWORD got = 0;
    if (!::ReadFile(file.get(), head.data(), DWORD(std::min<std::size_t>(size, 1 << 30)), &got,
                    nullptr))
        got = 0;
    head.resize(got);
    return head;
}

namespace {

struct CloseFind
{
    void operator()(HANDLE find) const { ::FindClose(find); }
};

// Each entry of the folder with what the listing says of it; 0, or the error that
// stopped the listing.
int eachEntry(const std::wstring &folder,
              const std::function<void(const WIN32_FIND_DATAW &entry)> &take)
{
    std::wstring pattern = folder;
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/')
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW entry;
    const HANDLE first = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                            FindExSearchNameMatch, nullptr, 0);
    if (first == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // A drive's root, which has no "." and "..", may be empty.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES) {
            const DWORD attributes = ::GetFileAttributesW(folder.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES &&
                (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                return 0;
            return ENOENT;
        }
        return errnoOf(error);
    }
    const std::unique_ptr<void, CloseFind> find(first);
    do {
        take(entry);
    } while (::FindNextFileW(find.get(), &entry));
    const DWORD error = ::GetLastError();
    return error == ERROR_NO_MORE_FILES ? 0 : errnoOf(error);
}

bool isLinkEntry(const WIN32_FIND_DATAW &entry)
{
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           isLinkTag(entry.dwReserved0);
}

ListedKind listedKind(const std::wstring &folder, const WIN32_FIND_DATAW &entry)
{
    const bool reparse = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (reparse && entry.dwReserved0 == IO_REPARSE_TAG_AF_UNIX)
        return ListedKind::socket;
    if (!isLinkEntry(entry))
        return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? ListedKind::folder
                                                                        : ListedKind::file;
    const Handle target = openToLookAt(folder + L'\\' + entry.cFileName, true);
    if (!target)
        return ListedKind::linkToNothing;
    switch (entryKindOf(kindOfHandle(target.get()))) {
    case EntryKind::file:
        return ListedKind::file;
    case EntryKind::folder:
        return ListedKind::linkToFolder;
    case EntryKind::pipe:
        return ListedKind::linkToPipe;
    default:
        return ListedKind::linkToOther;
    }
}

constexpr wchar_t lockFileName[] = L".ruvo-sperre";

} // namespace

int listFolder(const std::string &path,
               const std::function<void(std::string_view name, ListedKind kind)> &take)
{
    const std::wstring folder = systemPath(path);
    return eachEntry(folder, [&](const WIN32_FIND_DATAW &entry) {
        take(utf8Of(entry.cFileName), listedKind(folder, entry));
    });
}

int makeFolder(const std::string &path)
{
    if (::CreateDirectoryW(systemPath(path).c_str(), nullptr))
        return 0;
    const DWORD error = ::GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? 0 : errnoOf(error);
}

int makeFolders(const std::string &path)
{
    // Each folder on the way, past the root: a drive's (C:), a share's (//server/share) or
    // the current drive's (/), with either separator.
    const auto separatorAfter = [&](std::size_t at) { return path.find_first_of("/\\", at); };
    std::size_t at = 0;
    if (path.size() >= 2 && path[1] == ':')
        at = 2;
    else if (path.size() >= 2 && separatorAfter(0) == 0 && separatorAfter(1) == 1)
        at = separatorAfter(separatorAfter(2) + 1);
    for (at = separatorAfter(at == std::string::npos ? path.size() : at + 1);
         at != std::string::npos; at = separatorAfter(at + 1)) {
        if (separatorAfter(at - 1) != at - 1)
            makeFolder(path.substr(0, at));
    }
    if (const int error = makeFolder(path); error != 0)
        return error;
    return entryKind(path, true) == EntryKind::folder ? 0 : ENOTDIR;
}

FolderLock::FolderLock(const std::string &path) : m_path(path)
{
    // A folder's handle takes no lock: a file in it, opened without sharing, stands for it,
    // and goes with the last handle, also when the process is killed.
    const std::wstring folder = systemPath(path);
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return;
    const HANDLE lock = ::CreateFileW(
        (folder + L'\\' + lockFileName).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
        OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (lock == INVALID_HANDLE_VALUE) {
        // Denied, the file is there but going: its holder is closing it.
        const DWORD error = ::GetLastError();
        const bool held = error == ERROR_SHARING_VIOLATION ||
                          (error == ERROR_ACCESS_DENIED &&
                           ::GetFileAttributesW((folder + L'\\' + lockFileName).c_str()) !=
                               INVALID_FILE_ATTRIBUTES);
        m_outcome = held ? Outcome::busy : Outcome::unreadable;
        return;
    }
    m_fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(lock), 0);
    if (m_fd < 0) {
        ::CloseHandle(lock);
        return;
    }
    m_outcome = Outcome::held;
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::_close(m_fd);
}

int FolderLock::removeFiles(const std::function<bool(std::string_view name)> &chosen) const
{
    if (m_outcome != Outcome::held)
        return 0;
    const std::wstring folder = systemPath(m_path);
    int removed = 0;
    eachEntry(folder, [&](const WIN32_FIND_DATAW &entry) {
        constexpr DWORD notRegular =
            FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
        if ((entry.dwFileAttributes & notRegular) == 0 && chosen(utf8Of(entry.cFileName)) &&
            ::DeleteFileW((folder + L'\\' + entry.cFileName).c_str()))
            ++removed;
    });
    return removed;
}

void removeTemporaryOnSignals()
{
    static const bool installed = ::SetConsoleCtrlHandler(removePendingAndStop, TRUE) != 0;
    (void)installed;
}

FileWriting writeThroughTemporary(const std::string &target, const std::string &temporaryPattern,
                                  std::string_view bytes, bool replace)
{
    FileWriting writing;
    std::wstring temporary = systemPath(temporaryPattern);
    if (temporary.size() >= std::size(pendingPath)) {
        writing.error = ENAMETOOLONG;
        return writing;
    }
    if (!temporaryPattern.ends_with("XXXXXX")) {
        writing.error = EINVAL;
        return writing;
    }

    int error = 0;
    HANDLE file = INVALID_HANDLE_VALUE;
    {
        // The file is made and noted as pending in one step that the handler cannot split.
        takePending();
        file = makeTemporary(temporary, error);
        if (file != INVALID_HANDLE_VALUE)
            std::memcpy(pendingPath, temporary.c_str(), (temporary.size() + 1) * sizeof(wchar_t));
        pending = file != INVALID_HANDLE_VALUE;
        releasePending();
    }
    if (file == INVALID_HANDLE_VALUE) {
        writing.error = error;
        return writing;
    }

    if (!writeAllTo(file, bytes))
        error = lastErrno();
    if (!::CloseHandle(file) && error == 0)
        error = lastErrno();

    takePending();
    if (error == 0) {
        const DWORD how = replace ? MOVEFILE_REPLACE_EXISTING : 0;
        if (!::MoveFileExW(temporary.c_str(), systemPath(target).c_str(), how))
            error = lastErrno();
    }
    if (error != 0)
        ::DeleteFileW(temporary.c_str());
    pending = false;
    releasePending();
    if (error == 0)
        writing.outcome = FileWriting::Outcome::written;
    else if (!replace && error == EEXIST)
        writing.outcome = FileWriting::Outcome::kept;
    else
        writing.error = error;
    return writing;
}

void prepareForWriting(void *, std::size_t)
{
    // Windows backs fresh pages one fault at a time; there is no call that does it at once.
}

bool systemCertificatesOnly()
{
    // Schannel asks Windows' own store, where a user or an administrator adds a CA.
    return true;
}

namespace {

// A policy's verdict, as the system names it.
std::string trustErrorText(DWORD error)
{
    constexpr std::pair<HRESULT, const char *> named[] = {
        {CERT_E_UNTRUSTEDROOT, "CERT_E_UNTRUSTEDROOT"},     {CERT_E_CHAINING, "CERT_E_CHAINING"},
        {CERT_E_CN_NO_MATCH, "CERT_E_CN_NO_MATCH"},         {CERT_E_EXPIRED, "CERT_E_EXPIRED"},
        {CERT_E_WRONG_USAGE, "CERT_E_WRONG_USAGE"},         {CERT_E_REVOKED, "CERT_E_REVOKED"},
        {TRUST_E_CERT_SIGNATURE, "TRUST_E_CERT_SIGNATURE"},
    };
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(error));
    std::string text = "the system's certificate store does not trust the server: ";
    for (const auto &[value, name] : named) {
        if (DWORD(value) == error)
            return text + name + " (" + code + ")";
    }
    return text + code;
}

// The chain's faults, as CertGetCertificateChain names them.
std::string chainErrorText(DWORD errors)
{
    constexpr std::pair<DWORD, const char *> named[] = {
        {CERT_TRUST_IS_UNTRUSTED_ROOT, "CERT_TRUST_IS_UNTRUSTED_ROOT"},
        {CERT_TRUST_IS_PARTIAL_CHAIN, "CERT_TRUST_IS_PARTIAL_CHAIN"},
        {CERT_TRUST_IS_NOT_TIME_VALID, "CERT_TRUST_IS_NOT_TIME_VALID"},
        {CERT_TRUST_IS_NOT_SIGNATURE_VALID, "CERT_TRUST_IS_NOT_SIGNATURE_VALID"},
        {CERT_TRUST_IS_NOT_VALID_FOR_USAGE, "CERT_TRUST_IS_NOT_VALID_FOR_USAGE"},
        {CERT_TRUST_IS_REVOKED, "CERT_TRUST_IS_REVOKED"},
        {CERT_TRUST_IS_CYCLIC, "CERT_TRUST_IS_CYCLIC"},
    };
    std::string text = "the system's certificate store does not trust the server:";
    DWORD rest = errors;
    for (const auto &[bit, name] : named) {
        if (errors & bit) {
            text += ' ';
            text += name;
            rest &= ~bit;
        }
    }
    if (rest != 0) {
        char code[16];
        std::snprintf(code, sizeof code, " 0x%08lX", static_cast<unsigned long>(rest));
        text += code;
    }
    return text;
}

} // namespace

namespace {

std::string chainDistrust(PCCERT_CONTEXT certificate, const std::string &host)
{

    char serverAuthentication[] = szOID_PKIX_KP_SERVER_AUTH;
    char *usages[] = {serverAuthentication};
    CERT_CHAIN_PARA chainParameters{};
    chainParameters.cbSize = sizeof chainParameters;
    chainParameters.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
    chainParameters.RequestedUsage.Usage.cUsageIdentifier = 1;
    chainParameters.RequestedUsage.Usage.rgpszUsageIdentifier = usages;
    PCCERT_CHAIN_CONTEXT chain = nullptr;
    if (!::CertGetCertificateChain(nullptr, certificate, nullptr, certificate->hCertStore,
                                   &chainParameters, 0, nullptr, &chain))
        return trustErrorText(::GetLastError());
    const std::unique_ptr<const CERT_CHAIN_CONTEXT, decltype(&::CertFreeCertificateChain)>
        heldChain(chain, ::CertFreeCertificateChain);
    // Not every policy check below looks at every fault of the chain (Wine's lets a chain
    // that ends nowhere pass); revocation is asked for neither here nor there.
    if (const DWORD errors = chain->TrustStatus.dwErrorStatus; errors != CERT_TRUST_NO_ERROR)
        return chainErrorText(errors);

    // An address in brackets is named without them in a certificate.
    std::string_view name = host;
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
        name = name.substr(1, name.size() - 2);
    std::wstring serverName = wide(name);
    SSL_EXTRA_CERT_CHAIN_POLICY_PARA server{};
    server.cbSize = sizeof server;
    server.dwAuthType = AUTHTYPE_SERVER;
    server.pwszServerName = serverName.data();
    CERT_CHAIN_POLICY_PARA policy{};
    policy.cbSize = sizeof policy;
    policy.pvExtraPolicyPara = &server;
    CERT_CHAIN_POLICY_STATUS status{};
    status.cbSize = sizeof status;
    if (!::CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy, &status))
        return trustErrorText(::GetLastError());
    return status.dwError == 0 ? std::string() : trustErrorText(status.dwError);
}

} // namespace

std::string serverCertificateDistrust(void *tlsSession, const std::string &host)
{
    // The check Schannel makes on Windows, made here too because not every Schannel makes
    // it (Wine's does not): a chain to a root of the user's or the machine's store, fit to
    // name a server, and the host's name in the certificate.
    PCCERT_CONTEXT certificate = nullptr;
    if (::QueryContextAttributesW(static_cast<CtxtHandle *>(tlsSession),
                                  SECPKG_ATTR_REMOTE_CERT_CONTEXT, &certificate) != SEC_E_OK ||
        !certificate)
        return "the server showed no certificate";
    const std::unique_ptr<const CERT_CONTEXT, decltype(&::CertFreeCertificateContext)>
        heldCertificate(certificate, ::CertFreeCertificateContext);
    // Every request asks, and a check asks one server hundreds of times: the verdicts on
    // the few certificates of a run are kept (one thread asks).
    struct Verdict
    {
        std::string host;
        std::string certificate;
        std::string distrust;
    };
    static std::vector<Verdict> verdicts;
    const std::string encoded(reinterpret_cast<const char *>(certificate->pbCertEncoded),
                              certificate->cbCertEncoded);
    for (const Verdict &verdict : verdicts) {
        if (verdict.host == host && verdict.certificate == encoded)
            return verdict.distrust;
    }
    std::string distrust = chainDistrust(certificate, host);
    constexpr std::size_t keptVerdicts = 16;
    if (verdicts.size() == keptVerdicts)
        verdicts.erase(verdicts.begin());
    verdicts.push_back({host, encoded, distrust});
    return distrust;
}

} // namespace platform
