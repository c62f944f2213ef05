// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The calls to the operating system that the programs make, in one interface with one
// implementation per system. Paths are UTF-8 on every system (a system that names files
// otherwise is given them in its own form); errors are errno values, which the messages
// word (systemErrorText).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Standard streams and other open files, as the C library numbers them.
inline constexpr int standardInput = 0;
inline constexpr int standardOutput = 1;
inline constexpr int standardError = 2;

// A closed standard stream would be taken by the next file the program opens, and its
// output would go there: holds each closed one with a placeholder on which reading and
// writing fail as on the closed stream. First thing in main().
void holdClosedStandardStreams();

bool isTerminal(int fd);
// Whether a read would return at once.
bool inputWaiting(int fd);
// Up to `size` bytes, going on after a signal: how many, 0 at the end, -1 with errno set.
long readSome(int fd, char *into, std::size_t size);
// What one write takes, going on after a signal: how many bytes, -1 with errno set.
long writeSome(int fd, const char *bytes, std::size_t size);
// All of the bytes; false with errno set when the file takes no more.
bool writeAll(int fd, std::string_view bytes);

// UTF-8 text in the character encoding of the terminal, as far as it has the characters:
// the nearest form of one it lacks, or "?".
std::string inTerminalEncoding(std::string utf8);

// The error's name ("ENOSPC"), or nullptr for one the system does not know.
const char *errorName(int error);
// The error of a full disk quota, which not every C library numbers.
extern const int quotaExceeded;

// How typing at the terminal is ended, as a German message says it ("Strg+D beendet die
// Eingabe").
const char *endOfInputHint();

// Whether the system's folders follow Windows' rules for names: letter case ignored (but
// where a folder is marked otherwise), and < > : " | ? * and the device names refused or,
// ":", read as a stream. A folder elsewhere may follow them too (FAT, NTFS, macOS's), which
// only a probe of it shows.
bool windowsNames();

// The path as a library that opens files by the narrow calls takes it: on POSIX the path
// itself; on Windows, whose narrow calls take the ANSI code page, which lacks most
// letters, the path where it is ASCII, else its short form (C:\Users\UKASZ~1), empty
// where the file system keeps none.
std::string pathForNarrowCalls(const std::string &path);

// The program's arguments, its name first, in UTF-8 as far as the system gives them so;
// bytes that are not UTF-8 stay as they are.
std::vector<std::string> argumentBytes(int argc, char **argv);

// What a path names, without following a link (`follow` false) or at the link's end.
enum class EntryKind
{
    none, // nothing of that name, or it cannot be looked at
    file,
    folder,
    link,
    pipe,
    device,
    socket,
};
EntryKind entryKind(const std::string &path, bool follow = false);

// A file read whole, if it is a regular file (no link, folder, device or pipe) of at most
// `limit` bytes; never waiting for a writer, and never reading beyond one byte past the
// limit, however the file grows meanwhile.
struct FileReading
{
    enum class Outcome
    {
        read,
        missing,    // there is nothing of that name
        link,       // a symbolic link, not followed
        folder,     // a folder
        notRegular, // a device or a pipe
        tooLarge,
        failed, // `error` says why
    };
    Outcome outcome = Outcome::missing;
    std::string bytes;
    int error = 0;
};
FileReading readRegularFile(const std::string &path, std::size_t limit);
// What one read gives of the regular file's first `size` bytes; nothing where it is no
// regular file (also a link) or cannot be read.
std::string readRegularFileHead(const std::string &path, std::size_t size);

// The folder's entries as its listing gives them, "." and ".." among them; an entry is
// looked at only where the listing does not tell what it is, and a link is followed to
// tell where it leads. Returns 0, or the error that stopped the listing.
enum class ListedKind
{
    file, // also a link to one
    folder,
    pipe,
    device,
    socket,
    linkToNothing,
    linkToFolder,
    linkToPipe,
    linkToOther, // a device or a socket
};
int listFolder(const std::string &path,
               const std::function<void(std::string_view name, ListedKind kind)> &take);

// Makes one folder; 0 when it is made or was there, else the error.
int makeFolder(const std::string &path);
// Makes the folder and those it lies in; 0 when it is a folder now, else the error.
int makeFolders(const std::string &path);

// A folder held alone while the object lives, against other processes that ask the same.
class FolderLock
{
public:
    enum class Outcome
    {
        held,
        unreadable, // it cannot be opened, so nothing in it can be seen either
        busy,       // another process holds it
    };
    explicit FolderLock(const std::string &path);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    Outcome outcome() const { return m_outcome; }

    // Removes the regular files in the folder (never what a link names) whose names
    // `chosen` picks; returns how many it removed.
    int removeFiles(const std::function<bool(std::string_view name)> &chosen) const;

private:
    int m_fd = -1;
    Outcome m_outcome = Outcome::unreadable;
    // The folder, for a system that lists a folder only by its path.
    std::string m_path;
};

// A file written so that no run, however it ends, leaves it half-written: into a new
// temporary file made from `temporaryPattern` (ending in six "X"), then renamed to
// `target`. With `replace` false, a file that is at `target` meanwhile stays, and the
// outcome is `kept`. The file may be read by everyone the user's file mask allows.
// While the temporary file exists, a signal that ends the program removes it first
// (once removeTemporaryOnSignals() has run).
struct FileWriting
{
    enum class Outcome
    {
        written,
        kept,
        failed, // `error` says why; the temporary file is gone
    };
    Outcome outcome = Outcome::failed;
    int error = 0;
};
FileWriting writeThroughTemporary(const std::string &target, const std::string &temporaryPattern,
                                  std::string_view bytes, bool replace);
void removeTemporaryOnSignals();

// Has the system back the untouched memory in [begin, begin + length) with pages now, in
// one call, rather than one page fault at a time as it is first written; nothing is
// written. Does nothing where the system cannot do it.
void prepareForWriting(void *begin, std::size_t length);

// Whether TLS trusts the system's own certificate store alone, as the system's own programs
// do: no CA file, from the environment or from how libcurl was built, stands in for it.
bool systemCertificatesOnly();
// Where TLS leaves the trust in a server to the program (systemCertificatesOnly() on a
// system whose TLS may not check it itself): why the system's store does not trust the
// certificate of the connection `tlsSession` (libcurl's CURLINFO_TLS_SSL_PTR internals)
// for `host`, or nothing when it does.
std::string serverCertificateDistrust(void *tlsSession, const std::string &host);

} // namespace platform
