// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clibase/standardstreams.h"

#include <QByteArray>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

// A closed standard stream would be taken by the next file Qt opens, and lines would go
// there. /dev/null holds its place, opened the wrong way round, so that reading and
// writing fail with EBADF, as on the closed stream.
void holdClosedStandardStreams()
{
    struct Stream
    {
        int fd;
        int placeholderMode;
    };
    constexpr Stream streams[] = {
        {STDIN_FILENO, O_WRONLY}, {STDOUT_FILENO, O_RDONLY}, {STDERR_FILENO, O_RDONLY}};
    for (const Stream &stream : streams) {
        if (::fcntl(stream.fd, F_GETFD) == -1 && errno == EBADF)
            ::open("/dev/null", stream.placeholderMode);
    }
}

namespace {

// The message in the character encoding of the locale, which is what the terminal shows;
// a character the encoding lacks becomes its nearest form or "?".
QByteArray inLocaleEncoding(const QString &message)
{
    QByteArray utf8 = message.toUtf8();
    const char *const codeset = ::nl_langinfo(CODESET);
    if (codeset == nullptr || std::strcmp(codeset, "UTF-8") == 0)
        return utf8;
    const iconv_t converter =
        ::iconv_open((QByteArray(codeset) + "//TRANSLIT").constData(), "UTF-8");
    if (converter == iconv_t(-1))
        return utf8;
    QByteArray result(utf8.size() * 4 + 16, Qt::Uninitialized);
    char *in = utf8.data();
    std::size_t inLeft = std::size_t(utf8.size());
    char *out = result.data();
    std::size_t outLeft = std::size_t(result.size());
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
    result.truncate(qsizetype(out - result.data()));
    return result;
}

} // namespace

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (written < 0 && errno != EINTR)
            return false;
        done += written > 0 ? written : 0;
    }
    return true;
}

bool writeToStandardError(const QString &message)
{
    return writeAll(STDERR_FILENO, inLocaleEncoding(message));
}

bool writeToStandardOutput(const QString &text)
{
    return writeAll(STDOUT_FILENO, text.toUtf8());
}
