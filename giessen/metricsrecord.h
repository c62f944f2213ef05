// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The metrics files of a cast: one in the folder of each density, "satzdaten.txt", which
// a cast with --zeichen adds to without losing what is there.

#include "giessen/picturefolder.h"
#include "giessen/typecaster.h"
#include "typemetrics/satzdaten.h"

#include <QFont>
#include <QString>

#include <map>
#include <set>
#include <string>

class MetricsRecord
{
public:
    // Reads what the folders hold already; a file that cannot be read is begun afresh.
    MetricsRecord(const Typecaster &caster, const QFont &layoutFont, int pixelSize);

    void addFolder(int density, const PictureFolder &folder);

    // A picture of the character in the density's folder: cast now, or kept from before.
    void cast(char character, int density);
    void kept(char character, int density);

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
    QFont m_layoutFont;
    int m_pixelSize;
    std::map<int, Folder> m_folders;
};
