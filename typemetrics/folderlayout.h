// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The layout of a character folder (Zeichenordner): its own pictures and metrics file,
// and inside it the folders of the same pictures drawn for screens of more pixels per
// point ("2x", "3x") and cast at quarter-pixel offsets ("v1" to "v3"), each offset with
// its own denser folders. Every folder of the layout holds pictures of the same names and
// a metrics file of its own. The caster makes the folders, --satz reads their metrics,
// and a check asks each for what the lines name in it; all take the layout from here.

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view metricsFileName = "satzdaten.txt";

// A browser draws a picture at a whole pixel but its own letters at quarter pixels. So a
// folder may hold its pictures also cast 1/4, 2/4 and 3/4 of a pixel to the right: each
// offset a character folder of its own, "v1", "v2", "v3" in the folder, with the same
// names, its own denser folders and its own metrics, whose overhang on the left grows by
// the offset.
inline constexpr int offsetSteps = 4;
inline std::string offsetFolderName(int step)
{
    return 'v' + std::to_string(step);
}

// The densities of the denser folders, in the order a srcset lists them.
inline constexpr int denserDensities[] = {2, 3};
std::string densityFolderName(int density); // "2x"

// One folder of the layout.
struct FolderPlace
{
    int step = 0;    // the offset in quarter pixels; 0: the folder's own pictures
    int density = 1; // pixels per point

    bool isFolderItself() const { return step == 0 && density == 1; }
    // The names of the folders from the character folder down to it: none for the folder
    // itself, "2x", "v1", or "v1" and "2x".
    std::vector<std::string> names() const;
    // Its path inside the character folder: "", "2x", "v1", "v1/2x".
    std::string inside() const;
    friend bool operator==(const FolderPlace &, const FolderPlace &) = default;
};

// The folders a cast for these densities, with `offsets` offsets (1: none), writes: by
// offset, then by density, the folder's own pictures first.
std::vector<FolderPlace> castPlaces(const std::vector<int> &densities, int offsets);

// The place's folder on this machine, inside `folder`.
std::string localPath(std::string_view folder, const FolderPlace &place = {});
// Its metrics file.
std::string metricsPath(std::string_view folder, const FolderPlace &place = {});

// A folder inside the line's folder as the lines name it: its name after the separator
// the line puts after the folder (picturePath's rule). `folder` in code page 1252.
std::string subfolder(std::string_view folder, std::string_view name);
// The denser folder's: "2x", "3x".
std::string densityFolder(std::string_view folder, int density);
// The place's folder as the lines name it.
std::string namedPath(std::string_view folder, const FolderPlace &place);
