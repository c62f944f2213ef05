// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The metrics files of a cast: one in the folder of each density and offset,
// "satzdaten.txt", which a cast with --zeichen adds to without losing what is there.
// Each records what its pictures were cast from, so that no cast mixes pictures of
// another font, size or colour into a folder whose metrics would then describe neither.

#include "giessen/kerning.h"
#include "giessen/picturefolder.h"
#include "giessen/typecaster.h"
#include "typemetrics/satzdaten.h"

#include <QString>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct Settings;
class Typeface;

// What a cast with these settings records as its pictures' origin; each folder adds its
// density and offset. New settings that change the pictures join it as lines of their own.
CastRecord castRecordOf(const Settings &settings, const Typeface &typeface);

class MetricsRecord
{
public:
    // `format`: what the pictures of this cast are.
    MetricsRecord(const Typecaster &caster, const Kerning &kerning, int pixelSize,
                  CastRecord origin, PictureFormat format = PictureFormat::gif);

    // Reads what the folder holds already. Throws a Failure, and leaves the file as it
    // is, when its metrics file cannot be read or is no such file or a damaged one.
    // `step`: the folder's offset in quarter pixels, 0 for the folder's own pictures.
    // Throws a Failure when the folder holds pictures of the other format.
    void addFolder(int density, const PictureFolder &folder, int step = 0);

    // How far the folder's pictures are known to be this cast's.
    enum class Standing
    {
        ours,     // recorded as cast with these settings, and finished
        unproven, // nothing says what they were cast from: each must be compared
        resumed,  // a cast with these settings was ended before it was done
        other,    // recorded as cast with other settings
    };
    Standing standing(int density, int step = 0) const;

    // The first folder recorded as cast otherwise, told as a refusal that names both
    // casts; empty when there is none.
    QString otherCast() const;

    // Before the first picture is written: records this cast's origin, unfinished, in
    // every folder, so that a run that is ended half-way leaves no folder that claims
    // more than it holds. Of what a folder recorded before, only what its own record of
    // this cast describes is kept.
    void begin();

    // A picture of the character in the folder of the density and offset: cast now, or
    // kept from before.
    void cast(char character, int density, int step = 0);
    void kept(char character, int density, int step = 0);
    // A picture no folder of this cast holds, as their file systems cannot hold its name.
    void unheld(const UnheldPicture &picture);

    // Measures the kerning the new pictures need and writes every folder's file, finished.
    // Throws a Failure when a file cannot be written.
    void write();

private:
    struct Folder
    {
        const PictureFolder *folder = nullptr;
        FolderMetrics metrics;
        bool found = false;     // the folder has a metrics file
        CastRecord origin;      // what this cast records of the folder's pictures
        std::set<char> renewed; // characters whose metrics this run sets
        Standing standing = Standing::unproven;
        CastRecord recorded; // what the folder recorded before this cast
    };
    void writeFile(const Folder &folder, const FolderMetrics &metrics) const;

    const Typecaster &m_caster;
    const Kerning &m_kerning;
    int m_pixelSize;
    CastRecord m_origin;
    PictureFormat m_format;
    std::map<std::pair<int, int>, Folder> m_folders; // by offset and density
    std::vector<UnheldPicture> m_unheld;
};
