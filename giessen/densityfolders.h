// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The folders of a cast for screens of several densities: ZIEL itself for 1, and
// ZIEL/2x, ZIEL/3x for the pictures drawn at two and three pixels per pixel.

#include "giessen/picturefolder.h"

#include <QList>
#include <QString>

#include <map>
#include <memory>

class DensityFolders
{
public:
    // Creates the folders that are missing; throws a Failure when that cannot be done.
    DensityFolders(const QString &ordner, const QList<int> &densities)
    {
        for (const int density : densities) {
            const QString path =
                density == 1 ? ordner
                             : PictureFolder(ordner).pathOf(QStringLiteral("%1x").arg(density));
            m_folders.emplace(density, std::make_unique<PictureFolder>(path));
        }
    }

    const PictureFolder &at(int density) const { return *m_folders.at(density); }

private:
    std::map<int, std::unique_ptr<PictureFolder>> m_folders;
};
