// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/leftovers.h"

#include "codepage/codepage.h"
#include "composer/setzen.h"
#include "typemetrics/satzdaten.h"

#include <QFile>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype randomPart = 6; // the X's of mkstemp
// Between the file's name and the random part: what no person names a file, so that a
// user's ".a.gif.kopie1" or ".satzdaten.txt.sicher" is never taken for one.
constexpr QLatin1StringView temporaryMark(".ruvo-giessen-");

struct CloseDirectory
{
    void operator()(DIR *directory) const { ::closedir(directory); }
};

// The file names on disk of all pictures a folder can hold, whatever a run casts, and of
// its metrics file, which is written the same way.
const QSet<QByteArray> &pictureNames()
{
    static const QSet<QByteArray> names = [] {
        QSet<QByteArray> all;
        for (int byte = 0; byte < 256; ++byte) {
            all.insert(
                QFile::encodeName(codepage::toUnicode(pictureFileName(static_cast<char>(byte)))));
        }
        all.insert(QByteArray(metricsFileName.data(), qsizetype(metricsFileName.size())));
        return all;
    }();
    return names;
}

bool isTemporaryName(const QByteArray &name)
{
    const qsizetype nameEnd = name.size() - randomPart - temporaryMark.size();
    if (!name.startsWith('.') || nameEnd <= 1 ||
        name.mid(nameEnd, temporaryMark.size()) !=
            QByteArrayView(temporaryMark.data(), temporaryMark.size()))
        return false;
    for (qsizetype i = nameEnd + temporaryMark.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9'))
            return false;
    }
    return pictureNames().contains(name.mid(1, nameEnd - 1));
}

} // namespace

QString temporaryPattern(const QString &fileName)
{
    return u'.' + fileName + temporaryMark + QString(randomPart, u'X');
}

int removeLeftovers(int folder)
{
    const int listed = ::dup(folder);
    if (listed < 0)
        return 0;
    const std::unique_ptr<DIR, CloseDirectory> entries(::fdopendir(listed));
    if (!entries) {
        ::close(listed);
        return 0;
    }
    int removed = 0;
    while (const dirent *entry = ::readdir(entries.get())) {
        struct stat file;
        if (isTemporaryName(QByteArray(entry->d_name)) &&
            ::fstatat(folder, entry->d_name, &file, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(file.st_mode) && ::unlinkat(folder, entry->d_name, 0) == 0)
            ++removed;
    }
    return removed;
}
