// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The target folder: each picture goes into a temporary file beside its place and is
// renamed into it, so that no run, however it ends, leaves a half-written picture. Or a
// folder inside a zip archive (--zip), which holds every name and nothing from before.

#include "typemetrics/foldernames.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace platform {
class FolderLock;
}
class ZipArchive;

class PictureFolder
{
public:
    // Creates the folder and its parents if they are missing, and holds it alone while it
    // lives; throws a Failure when that cannot be done or another run holds it. A folder
    // `within` another (2x, v1) is made in it only: one that is a link or no folder is
    // refused, never followed.
    enum class Place
    {
        given,
        within
    };
    explicit PictureFolder(const QString &path, Place place = Place::given);
    // The folder at `path` inside the archive.
    PictureFolder(const QString &path, ZipArchive &archive);
    ~PictureFolder();
    PictureFolder(const PictureFolder &) = delete;
    PictureFolder &operator=(const PictureFolder &) = delete;

    // How many temporary files of an earlier run, killed while it wrote them, were
    // removed when the folder was opened.
    int leftoversRemoved() const { return m_leftoversRemoved; }

    // The file's path as the report names it.
    QString pathOf(const QString &fileName) const { return pathIn(m_path, fileName); }
    static QString pathIn(const QString &folder, const QString &fileName);

    bool inArchive() const { return m_archive != nullptr; }

    // What the folder's file system does with names: whether it finds a file under a name
    // in other letter case, and whether it refuses a name that Windows forbids. Found by
    // writing a file of a probe's name (leftovers.h) and removing it at once. Where the
    // system follows Windows' rules, they hold also where the probe cannot write; an
    // archive holds every name.
    NameRules probeNameRules() const;
    // The names of what the folder holds, as its listing gives them (UTF-8).
    std::vector<std::string> entryNames() const;

    // Whether there is anything of that name in the folder already.
    bool holds(const QString &fileName) const;
    // Whether the folder holds a file of that name with exactly these bytes; read no
    // further than their length, and never through a link or from a device or pipe.
    bool holdsExactly(const QString &fileName, const QByteArray &bytes) const;

    enum class Outcome
    {
        written,
        kept // another program made the file meanwhile, and it is not to be replaced
    };
    // Throws a Failure that names the file when it cannot be written.
    Outcome write(const QString &fileName, const QByteArray &bytes, bool replace) const;

private:
    void holdAndClear();
    void makeWithin();

    QString m_path;
    std::unique_ptr<platform::FolderLock> m_lock; // held alone while casting
    ZipArchive *m_archive = nullptr;
    int m_leftoversRemoved = 0;
};
