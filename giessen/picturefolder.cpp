// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/picturefolder.h"

#include "clibase/failure.h"
#include "clibase/standardstreams.h"
#include "giessen/leftovers.h"
#include "giessen/programname.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary file being written, for the signal handler to remove.
char pendingPath[4096];
std::atomic<bool> pending{false};

extern "C" void removePendingAndStop(int signalNumber)
{
    if (pending.load())
        ::unlink(pendingPath);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void removePendingOnSignals()
{
    static const bool installed = [] {
        for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            std::signal(signalNumber, removePendingAndStop);
        return true;
    }();
    (void)installed;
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

mode_t pictureMode()
{
    // The pictures are for a web server to read, as any file the user makes.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

Failure cannotWrite(const QString &what, int error)
{
    return {exitReadWriteError,
            QStringLiteral("%1: „%2“ lässt sich nicht schreiben: %3.\n")
                .arg(QString::fromLatin1(programName), what, systemErrorText(error))};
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

PictureFolder::PictureFolder(const QString &path, Place place) : m_path(path)
{
    if (place == Place::within) {
        makeWithin();
    } else {
        std::error_code error;
        std::filesystem::create_directories(
            std::filesystem::path(QFile::encodeName(path).toStdString()), error);
        if (!error && !QFileInfo(path).isDir())
            error = std::make_error_code(std::errc::not_a_directory);
        if (error) {
            throw Failure{
                exitReadWriteError,
                QStringLiteral("%1: Der Ordner „%2“ lässt sich nicht anlegen: %3.\n")
                    .arg(QString::fromLatin1(programName), path, systemErrorText(error.value()))};
        }
    }
    removePendingOnSignals();
    holdAndClear();
}

PictureFolder::~PictureFolder()
{
    if (m_lock >= 0)
        ::close(m_lock);
}

void PictureFolder::makeWithin()
{
    const QByteArray name = QFile::encodeName(m_path);
    const auto refused = [this](const QString &what) {
        return Failure{exitReadWriteError,
                       QStringLiteral("%1: „%2“ %3; ruvo-giessen gießt nur in einen Ordner, der "
                                      "im Zeichenordner selbst liegt, und folgt keiner "
                                      "Verknüpfung.\n")
                           .arg(QString::fromLatin1(programName), m_path, what)};
    };
    struct stat entry;
    if (::lstat(name.constData(), &entry) == 0) {
        if (S_ISLNK(entry.st_mode))
            throw refused(QStringLiteral("ist eine symbolische Verknüpfung"));
        if (!S_ISDIR(entry.st_mode))
            throw refused(QStringLiteral("ist kein Ordner"));
        return;
    }
    if (::mkdir(name.constData(), 0777) != 0 && errno != EEXIST) {
        throw Failure{exitReadWriteError,
                      QStringLiteral("%1: Der Ordner „%2“ lässt sich nicht anlegen: %3.\n")
                          .arg(QString::fromLatin1(programName), m_path, systemErrorText(errno))};
    }
}

void PictureFolder::holdAndClear()
{
    m_lock = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_lock < 0)
        return; // not readable: there is nothing to clear that could be seen
    // A second cast at the same time would mix its pictures and metrics with this one's.
    if (::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        throw Failure{exitReadWriteError,
                      QStringLiteral("%1: In „%2“ gießt gerade ein anderer Lauf von "
                                     "ruvo-giessen; zwei Güsse zugleich gäben Bilder und "
                                     "Satzdaten, die nicht zueinander passen. Bitte gießen Sie, "
                                     "wenn er fertig ist.\n")
                          .arg(QString::fromLatin1(programName), m_path)};
    }
    m_leftoversRemoved = removeLeftovers(m_lock);
}

QString PictureFolder::pathIn(const QString &folder, const QString &fileName)
{
    // Not QDir::filePath, which takes a name that starts with ":" for a resource's path.
    return folder.endsWith(u'/') ? folder + fileName : folder + u'/' + fileName;
}

bool PictureFolder::holds(const QString &fileName) const
{
    struct stat existing;
    return ::lstat(QFile::encodeName(pathOf(fileName)).constData(), &existing) == 0;
}

bool PictureFolder::holdsExactly(const QString &fileName, const QByteArray &bytes) const
{
    const int fd = ::open(QFile::encodeName(pathOf(fileName)).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat file;
    bool same = ::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && file.st_size == bytes.size();
    QByteArray found(same ? bytes.size() : 0, Qt::Uninitialized);
    qsizetype filled = 0;
    while (same && filled < found.size()) {
        const ssize_t got = ::read(fd, found.data() + filled, std::size_t(found.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            same = false;
        else
            filled += got;
    }
    ::close(fd);
    return same && found == bytes;
}

PictureFolder::Outcome PictureFolder::write(const QString &fileName, const QByteArray &bytes,
                                            bool replace) const
{
    static const mode_t mode = pictureMode();
    const QString target = pathOf(fileName);
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray temporaryPattern = QFile::encodeName(pathOf(::temporaryPattern(fileName)));
    if (std::size_t(temporaryPattern.size()) >= sizeof pendingPath)
        throw cannotWrite(target, ENAMETOOLONG);

    int fd = -1;
    int error = 0;
    {
        // The file is made and noted as pending in one step that no signal can split.
        const SignalsHeld held;
        std::memcpy(pendingPath, temporaryPattern.constData(),
                    std::size_t(temporaryPattern.size()) + 1);
        fd = ::mkstemp(pendingPath);
        error = fd < 0 ? errno : 0;
        pending = fd >= 0;
    }
    if (fd < 0)
        throw cannotWrite(target, error);

    if (!writeAll(fd, bytes) || ::fchmod(fd, mode) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;

    const SignalsHeld held;
    if (error == 0) {
        const int renamed = replace ? ::rename(pendingPath, targetName.constData())
                                    : renameKeeping(pendingPath, targetName.constData());
        error = renamed == 0 ? 0 : errno;
    }
    if (error != 0)
        ::unlink(pendingPath);
    pending = false;
    if (error == 0)
        return Outcome::written;
    if (!replace && error == EEXIST)
        return Outcome::kept;
    throw cannotWrite(target, error);
}
