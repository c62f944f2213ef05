// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The metrics files of a cast: one in the folder of each density and offset,
// "satzdaten.txt", which a cast with --zeichen adds to without losing what is there.

#include "giessen/kerning.h"
#include "giessen/picturefolder.h"
#include "giessen/typecaster.h"
#include "typemetrics/satzdaten.h"

#include <QString>

#include <map>
#include <set>
#include <string>
#include <utility>

class MetricsRecord
{
public:
    // Reads what the folders hold already; a file that cannot be read is begun afresh.
    MetricsRecord(const Typecaster &caster, const Kerning &kerning, int pixelSize);

    // `step`: the folder's offset in quarter pixels, 0 for the folder's own pictures.
    void addFolder(int density, const PictureFolder &folder, int step = 0);

    // A picture of the character in the folder of the density and offset: cast now, or
    // kept from before.
    void cast(char character, int density, int step = 0);
    void kept(char character, int density, int step = 0);

    // Measures the kerning the new pictures need and writes every folder's file. Throws a
    // Failure when a file cannot be written.
    void write();

private:
    struct Folder
    {
        const PictureFolder *folder = nullptr;
        FolderMetrics metrics;
        std::set<char> renewed; // characters whose metrics this run sets
    };

    const Typecaster &m_caster;
    const Kerning &m_kerning;
    int m_pixelSize;
    std::map<std::pair<int, int>, Folder> m_folders; // by offset and density
};
