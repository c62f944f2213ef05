// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "typemetrics/folderlayout.h"

#include "composer/setzen.h"

#include <algorithm>

std::string densityFolderName(int density)
{
    return std::to_string(density) + 'x';
}

std::vector<std::string> FolderPlace::names() const
{
    // The offset comes before the density, because the denser folders lie inside the offset's:
    // "v1", then "2x".
    std::vector<std::string> names;
    if (step != 0)
        names.push_back(offsetFolderName(step));
    if (density != 1)
        names.push_back(densityFolderName(density));
    return names;
}

std::string FolderPlace::inside() const
{
    std::string path;
    for (const std::string &name : names())
        path += (path.empty() ? "" : "/") + name;
    return path;
}

// Densities {2, 1} with 2 offsets give "", "2x", "v1", "v1/2x". The folder's own pictures lead
// only if density 1 is among the densities; a density given twice is listed twice.
std::vector<FolderPlace> castPlaces(const std::vector<int> &densities, int offsets)
{
    std::vector<int> sorted = densities;
    std::sort(sorted.begin(), sorted.end());
    std::vector<FolderPlace> places;
    for (int step = 0; step < offsets; ++step) {
        for (const int density : sorted)
            places.push_back({step, density});
    }
    return places;
}

std::string localPath(std::string_view folder, const FolderPlace &place)
{
    const std::string inside = place.inside();
    // The folder itself comes back as given, with or without its trailing slash; metricsPath
    // therefore looks for the slash again.
    if (inside.empty())
        return std::string(folder);
    return std::string(folder) + (folder.ends_with('/') ? "" : "/") + inside;
}

std::string metricsPath(std::string_view folder, const FolderPlace &place)
{
    const std::string path = localPath(folder, place);
    return path + (path.ends_with('/') ? "" : "/") + std::string(metricsFileName);
}

std::string subfolder(std::string_view folder, std::string_view name)
{
    // The same separator rule as the line's own pictures: picturePath of the folder.
    const std::string path = picturePath(folder, 'x');
    // Cutting the picture's file name off its path leaves the folder with its separator: "a/x.gif"
    // would leave "a/". The letter x is arbitrary, but must be the same in both calls.
    return path.substr(0, path.size() - pictureFileName('x').size()) + std::string(name);
}

std::string densityFolder(std::string_view folder, int density)
{
    return subfolder(folder, densityFolderName(density));
}

std::string namedPath(std::string_view folder, const FolderPlace &place)
{
    std::string path(folder);
    // Joined one name at a time, so that the line's separator rule also holds between "v1" and
    // "2x".
    for (const std::string &name : place.names())
        path = subfolder(path, name);
    return path;
}
