// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The platform's calls on Linux and other POSIX systems.

#include "platform/platform.h"

#include "platform/boundedread.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <memory>
#include <poll.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

void holdClosedStandardStreams()
{
    // /dev/null holds the place, opened the wrong way round, so that reading and writing
    // fail with EBADF, as on the closed stream.
    struct Stream
    {
        int fd;
        int placeholderMode;
    };
    constexpr Stream streams[] = {
        {standardInput, O_WRONLY}, {standardOutput, O_RDONLY}, {standardError, O_RDONLY}};
    for (const Stream &stream : streams) {
        if (::fcntl(stream.fd, F_GETFD) == -1 && errno == EBADF)
            ::open("/dev/null", stream.placeholderMode);
    }
}

bool isTerminal(int fd)
{
    return ::isatty(fd) == 1;
}

bool inputWaiting(int fd)
{
    pollfd request{fd, POLLIN, 0};
    return ::poll(&request, 1, 0) > 0;
}

long readSome(int fd, char *into, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(fd, into, size);
        if (got >= 0 || errno != EINTR)
            return long(got);
    }
}

long writeSome(int fd, const char *bytes, std::size_t size)
{
    for (;;) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written >= 0 || errno != EINTR)
            return long(written);
    }
}

bool writeAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno != EINTR)
            return false;
        done += written > 0 ? std::size_t(written) : 0;
    }
    return true;
}

std::string inTerminalEncoding(std::string utf8)
{
    // The terminal shows the locale's encoding.
    const char *const codeset = ::nl_langinfo(CODESET);
    if (codeset == nullptr || std::strcmp(codeset, "UTF-8") == 0)
        return utf8;
    const iconv_t converter = ::iconv_open((std::string(codeset) + "//TRANSLIT").c_str(), "UTF-8");
    if (converter == iconv_t(-1))
        return utf8;
    std::string result(utf8.size() * 4 + 16, '\0');
    char *in = utf8.data();
    std::size_t inLeft = utf8.size();
    char *out = result.data();
    std::size_t outLeft = result.size();
    while (inLeft > 0) {
        if (::iconv(converter, &in, &inLeft, &out, &outLeft) != std::size_t(-1))
            break;
        if (errno != EILSEQ || outLeft == 0)
            break;
        // Not even transliterated: one "?" for the character, then on.
        *out++ = '?';
        --outLeft;
        do {
            ++in;
            --inLeft;
        } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
    }
    ::iconv_close(converter);
    result.resize(std::size_t(out - result.data()));
    return result;
}

const char *errorName(int error)
{
    return ::strerrorname_np(error);
}

bool windowsNames()
{
    return false;
}

std::string pathForNarrowCalls(const std::string &path)
{
    return path;
}

const int quotaExceeded = EDQUOT;

const char *endOfInputHint()
{
    return "Strg+D beendet die Eingabe";
}

std::vector<std::string> argumentBytes(int argc, char **argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

namespace {

EntryKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::file;
    if (S_ISDIR(mode))
        return EntryKind::folder;
    if (S_ISLNK(mode))
        return EntryKind::link;
    if (S_ISFIFO(mode))
        return EntryKind::pipe;
    if (S_ISSOCK(mode))
        return EntryKind::socket;
    return EntryKind::device;
}

// Where a link that the listing names leads, or what an entry that it does not type is.
ListedKind followed(int folder, const dirent *entry)
{
    struct stat target;
    if (::fstatat(folder, entry->d_name, &target, 0) != 0)
        return entry->d_type == DT_LNK ? ListedKind::linkToNothing : ListedKind::file;
    if (S_ISREG(target.st_mode))
        return ListedKind::file;
    if (S_ISDIR(target.st_mode))
        return ListedKind::linkToFolder;
    if (S_ISFIFO(target.st_mode))
        return ListedKind::linkToPipe;
    return ListedKind::linkToOther;
}

ListedKind listedKind(int folder, const dirent *entry)
{
    switch (entry->d_type) {
    case DT_REG:
        return ListedKind::file;
    case DT_DIR:
        return ListedKind::folder;
    case DT_FIFO:
        return ListedKind::pipe;
    case DT_CHR:
    case DT_BLK:
        return ListedKind::device;
    case DT_SOCK:
        return ListedKind::socket;
    case DT_UNKNOWN: {
        // Some file systems leave the type out of the listing; ask without following a link.
        struct stat status;
        if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(status.st_mode))
            return ListedKind::folder;
        return followed(folder, entry);
    }
    default:
        return followed(folder, entry);
    }
}

struct CloseDirectory
{
    void operator()(DIR *directory) const { ::closedir(directory); }
};

// The temporary file being written, for the signal handler to remove.
char pendingPath[4096];
std::atomic<bool> pending{false};

// Held by the writer while it makes and notes the file, and while it renames it and drops
// the note. The handler may run in any thread (Qt's pool threads do not hold signals back),
// so it waits for the writer to let go and then keeps it for good: the program ends before
// the writer can make another file. A lock-free flag, as a handler may take no mutex.
std::atomic_flag pendingInUse = ATOMIC_FLAG_INIT;

void takePending()
{
    while (pendingInUse.test_and_set(std::memory_order_acquire)) {
    }
}

void releasePending()
{
    pendingInUse.clear(std::memory_order_release);
}

extern "C" void removePendingAndStop(int signalNumber)
{
    takePending();
    if (pending.load())
        ::unlink(pendingPath);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// Holds back every signal while it lives, so that the handler never sees a file that is
// made but not yet noted, or renamed but still noted.
class SignalsHeld
{
public:
    SignalsHeld()
    {
        sigset_t all;
        sigfillset(&all);
        ::sigprocmask(SIG_BLOCK, &all, &m_previous);
    }
    ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &m_previous, nullptr); }
    SignalsHeld(const SignalsHeld &) = delete;
    SignalsHeld &operator=(const SignalsHeld &) = delete;

private:
    sigset_t m_previous;
};

mode_t userFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Renames without replacing where the file system can; elsewhere the check before the
// rename has to do.
int renameKeeping(const char *from, const char *to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    struct stat existing;
    if (::lstat(to, &existing) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from, to);
}

} // namespace

EntryKind entryKind(const std::string &path, bool follow)
{
    struct stat status;
    const int found = follow ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
    return found == 0 ? kindOf(status.st_mode) : EntryKind::none;
}

FileReading readRegularFile(const std::string &path, std::size_t limit)
{
    FileReading reading;
    // Not following a link, and not waiting for a pipe's writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        struct stat entry;
        if (errno == ENOENT && ::lstat(path.c_str(), &entry) != 0) {
            reading.outcome = FileReading::Outcome::missing;
        } else if (errno == ELOOP) {
            reading.outcome = FileReading::Outcome::link;
        } else {
            reading.outcome = FileReading::Outcome::failed;
            reading.error = errno;
        }
        return reading;
    }
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    reading.outcome = FileReading::Outcome::failed;
    struct stat file;
    if (::fstat(fd, &file) != 0) {
        reading.error = errno;
        return reading;
    }
    if (!S_ISREG(file.st_mode)) {
        reading.outcome =
            S_ISDIR(file.st_mode) ? FileReading::Outcome::folder : FileReading::Outcome::notRegular;
        return reading;
    }
    if (file.st_size < 0 || std::size_t(file.st_size) > limit) {
        reading.outcome = FileReading::Outcome::tooLarge;
        return reading;
    }
    readToLimit(reading, std::size_t(file.st_size), limit,
                [fd](char *into, std::size_t size) { return readSome(fd, into, size); });
    return reading;
}

std::string readRegularFileHead(const std::string &path, std::size_t size)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string head(size, '\0');
    struct stat file;
    long got = -1;
    if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode))
        got = readSome(fd, head.data(), head.size());
    ::close(fd);
    head.resize(got > 0 ? std::size_t(got) : 0);
    return head;
}

int listFolder(const std::string &path,
               const std::function<void(std::string_view name, ListedKind kind)> &take)
{
    const std::unique_ptr<DIR, CloseDirectory> directory(::opendir(path.c_str()));
    if (!directory)
        return errno;
    const int folder = ::dirfd(directory.get());
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(directory.get());
        if (entry == nullptr)
            return errno;
        take(entry->d_name, listedKind(folder, entry));
    }
}

int makeFolder(const std::string &path)
{
    return ::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST ? 0 : errno;
}

int makeFolders(const std::string &path)
{
    for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
        if (path[at - 1] != '/')
            makeFolder(path.substr(0, at));
    }
    if (const int error = makeFolder(path); error != 0)
        return error;
    return entryKind(path, true) == EntryKind::folder ? 0 : ENOTDIR;
}

FolderLock::FolderLock(const std::string &path)
{
    m_fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    m_outcome = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0 ? Outcome::held : Outcome::busy;
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FolderLock::removeFiles(const std::function<bool(std::string_view name)> &chosen) const
{
    if (m_outcome != Outcome::held)
        return 0;
    const int listed = ::dup(m_fd);
    if (listed < 0)
        return 0;
    const std::unique_ptr<DIR, CloseDirectory> entries(::fdopendir(listed));
    if (!entries) {
        ::close(listed);
        return 0;
    }
    // The copy shares the folder's reading position, which an earlier call left at the end.
    ::rewinddir(entries.get());
    int removed = 0;
    while (const dirent *entry = ::readdir(entries.get())) {
        struct stat file;
        if (chosen(entry->d_name) &&
            ::fstatat(m_fd, entry->d_name, &file, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(file.st_mode) && ::unlinkat(m_fd, entry->d_name, 0) == 0)
            ++removed;
    }
    return removed;
}

void removeTemporaryOnSignals()
{
    static const bool installed = [] {
        for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            std::signal(signalNumber, removePendingAndStop);
        return true;
    }();
    (void)installed;
}

FileWriting writeThroughTemporary(const std::string &target, const std::string &temporaryPattern,
                                  std::string_view bytes, bool replace)
{
    static const mode_t mode = userFileMode();
    FileWriting writing;
    if (temporaryPattern.size() >= sizeof pendingPath) {
        writing.error = ENAMETOOLONG;
        return writing;
    }

    int fd = -1;
    int error = 0;
    {
        // The file is made and noted as pending in one step that no signal can split.
        const SignalsHeld held;
        takePending();
        std::memcpy(pendingPath, temporaryPattern.c_str(), temporaryPattern.size() + 1);
        fd = ::mkstemp(pendingPath);
        error = fd < 0 ? errno : 0;
        pending = fd >= 0;
        releasePending();
    }
    if (fd < 0) {
        writing.error = error;
        return writing;
    }

    if (!writeAll(fd, bytes) || ::fchmod(fd, mode) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;

    const SignalsHeld held;
    takePending();
    if (error == 0) {
        const int renamed = replace ? ::rename(pendingPath, target.c_str())
                                    : renameKeeping(pendingPath, target.c_str());
        error = renamed == 0 ? 0 : errno;
    }
    if (error != 0)
        ::unlink(pendingPath);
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

void prepareForWriting(void *begin, std::size_t length)
{
#if defined(__linux__)
#ifndef MADV_POPULATE_WRITE
    // Linux 5.14 and later; an older kernel refuses the call, which costs nothing.
    constexpr int MADV_POPULATE_WRITE = 23;
#endif
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto start = std::uintptr_t(begin);
    // Whole pages only, so no byte outside the range is touched.
    const std::uintptr_t from = (start + page - 1) & ~(page - 1);
    const std::uintptr_t to = (start + length) & ~(page - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)length;
#endif
}

bool systemCertificatesOnly()
{
    // A test's own CA, say, comes as a file named in the environment, as the curl tool takes it.
    return false;
}

std::string serverCertificateDistrust(void *, const std::string &)
{
    // OpenSSL and GnuTLS check the chain and the name as they connect.
    return {};
}

} // namespace platform
