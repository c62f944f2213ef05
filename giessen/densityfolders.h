// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The folders of a cast for screens of several densities: ZIEL itself for 1, and
// ZIEL/2x, ZIEL/3x for the pictures drawn at two and three pixels per pixel; and with
// offsets, the same again in ZIEL/v1, ZIEL/v2, ZIEL/v3 for the pictures cast that many
// quarter pixels to the right.

#include "giessen/picturefolder.h"
#include "typemetrics/satzdaten.h"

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
    DensityFolders(const QString &ordner, const QList<int> &densities, int offsets = 1)
    {
        for (int step = 0; step < offsets; ++step) {
            const QString base =
                step == 0
                    ? ordner
                    : PictureFolder::pathIn(ordner, QString::fromStdString(offsetFolderName(step)));
            for (const int density : densities) {
                const QString path =
                    density == 1 ? base
                                 : PictureFolder::pathIn(base, QStringLiteral("%1x").arg(density));
                m_folders.emplace(
                    std::pair(step, density),
                    std::make_unique<PictureFolder>(path, step == 0 && density == 1
                                                              ? PictureFolder::Place::given
                                                              : PictureFolder::Place::within));
            }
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
