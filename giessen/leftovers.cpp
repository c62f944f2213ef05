// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/leftovers.h"

#include "codepage/codepage.h"
#include "composer/setzen.h"
#include "platform/platform.h"
#include "typemetrics/satzdaten.h"

#include <QSet>

#include <string_view>

namespace {

constexpr qsizetype randomPart = 6; // the X's of mkstemp
// Between the file's name and the random part: what no person names a file, so that a
// user's ".a.gif.kopie1" or ".satzdaten.txt.sicher" is never taken for one.
constexpr QLatin1StringView temporaryMark(".ruvo-giessen-");

// The file names on disk of all pictures a folder can hold, whatever a run casts, and of
// its metrics file, which is written the same way.
const QSet<QByteArray> &pictureNames()
{
    static const QSet<QByteArray> names = [] {
        QSet<QByteArray> all;
        for (int byte = 0; byte < 256; ++byte) {
            all.insert(codepage::toUnicode(pictureFileName(static_cast<char>(byte))).toUtf8());
        }
        all.insert(QByteArray(metricsFileName.data(), qsizetype(metricsFileName.size())));
        all.insert(QByteArray(probeStem.data(), qsizetype(probeStem.size())));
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

void removeProbes(const platform::FolderLock &folder)
{
    folder.removeFiles(
        [](std::string_view name) { return name == probeName || name == forbiddenProbeName; });
}

int removeLeftovers(const platform::FolderLock &folder)
{
    removeProbes(folder);
    return folder.removeFiles([](std::string_view name) {
        return isTemporaryName(QByteArray(name.data(), qsizetype(name.size())));
    });
}
