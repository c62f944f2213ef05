// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The folders of a cast, in the character folder's layout (folderlayout.h): ZIEL itself,
// its denser folders, and with offsets the offsets' folders with theirs. Each is made
// where it is missing and held alone while the cast writes it; or each is a folder of a
// zip archive, ZIEL the archive's top folder.

#include "giessen/picturefolder.h"
#include "giessen/ziparchive.h"
#include "typemetrics/folderlayout.h"

#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class DensityFolders
{
public:
    // Creates the folders that are missing and holds each alone; throws a Failure when
    // that cannot be done.
    DensityFolders(const QString &ordner, const QList<int> &densities, int offsets = 1,
                   ZipArchive *archive = nullptr)
    {
        const std::string folder = ordner.toStdString();
        for (const FolderPlace &place :
             castPlaces(std::vector<int>(densities.begin(), densities.end()), offsets)) {
            const QString path =
                QString::fromUtf8(QByteArray::fromStdString(localPath(folder, place)));
            m_folders.emplace(std::pair(place.step, place.density),
                              archive != nullptr ? std::make_unique<PictureFolder>(path, *archive)
                                                 : std::make_unique<PictureFolder>(
                                                       path, place.isFolderItself()
                                                                 ? PictureFolder::Place::given
                                                                 : PictureFolder::Place::within));
        }
    }

    // Each folder's offset and density, the folder's own pictures first.
    std::vector<std::pair<int, int>> all() const
    {
        std::vector<std::pair<int, int>> keys;
        for (const auto &[key, folder] : m_folders)
            keys.push_back(key);
        return keys;
    }

    // `step`: the offset in quarter pixels, 0 for the folder's own pictures.
    const PictureFolder &at(int density, int step = 0) const
    {
        return *m_folders.at({step, density});
    }

private:
    std::map<std::pair<int, int>, std::unique_ptr<PictureFolder>> m_folders; // by offset, density
};
