#include "standardstreams.h"

#include <QByteArray>

#include <cerrno>
#include <fcntl.h>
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

bool writeAll(int fd, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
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

} // namespace

void writeToStandardError(const QString &message)
{
    writeAll(STDERR_FILENO, message);
}

bool writeToStandardOutput(const QString &text)
{
    return writeAll(STDOUT_FILENO, text);
}
