// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A character folder as the programs use it: the metrics of every folder of its layout
// (folderlayout.h), read at once, and what a check asks each folder for.

#include "typemetrics/folderlayout.h"
#include "typemetrics/satzdaten.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The metrics of a folder and of its denser folders, read once for a run.
struct TypeMetrics
{
    FolderMetrics base;
    std::vector<std::pair<int, FolderMetrics>> denser; // by density: 2, 3
    // The folders of the pictures cast at quarter-pixel offsets, by offset 1 to 3; empty
    // when the folder lacks any of them.
    std::vector<TypeMetrics> offsets;
};

// The metrics of the folder at `folder` and of the folders of its layout that have them.
// The folder's own are needed; the others are read where they are, the offsets only
// when all three are there. Each must come from the same cast as the folder's own.
struct TypeMetricsReading
{
    enum class Problem
    {
        none,
        missing,    // `folder` has no metrics file
        unreadable, // `file` cannot be read: `error`
        refused,    // `file` is no metrics file: `why`
        otherCast,  // `other` holds pictures of another cast than `folder`
    };
    std::optional<TypeMetrics> metrics;
    Problem problem = Problem::none;
    std::string folder;
    std::string file;
    std::string other;
    int error = 0;
    std::string why; // in German UTF-8
};
TypeMetricsReading readFolderMetrics(const std::string &folder);

// A folder a check asks for the pictures that the lines name in it.
struct AskedFolder
{
    FolderPlace place;
    const FolderMetrics *metrics = nullptr; // the pictures it holds; none: all the line names
};

// The folders that lines set with these metrics name: the folder itself, its denser
// folders where their metrics are, and the offsets' folders with theirs.
std::vector<AskedFolder> foldersToAsk(const TypeMetrics &metrics);

// What each folder is asked for, in the order of `folders`: of the characters that a line
// takes from each offset (`byOffset`, offset 0 first), those the folder holds.
std::vector<std::string> askedIn(const std::vector<AskedFolder> &folders,
                                 const std::vector<std::string> &byOffset);
