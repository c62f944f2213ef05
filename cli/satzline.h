// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The line set as type (--satz): every picture with its size, the room the font's
// kerning and the pictures' overhangs ask for, and its denser pictures for screens of
// more pixels per point; from the metrics files that ruvo-giessen writes beside them.

#include "satzdaten.h"

#include <QString>

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The metrics of a folder and of its denser folders, read once for a run.
struct SatzMetrics
{
    FolderMetrics base;
    std::vector<std::pair<int, FolderMetrics>> denser; // by density: 2, 3
};

// Reads `folder`/satzdaten.txt and, where they are, 2x/ and 3x/ beside it. Throws a
// Failure that says what is missing or wrong.
SatzMetrics readSatzMetrics(const QString &folder);

// Where a denser folder's pictures are, as the line names them: the folder's own "2x"
// after the separator the line puts after the folder.
std::string densityFolder(std::string_view ordner, int density);

class SatzLine
{
public:
    // `ordner` and `link` in code page 1252, as the lines have them.
    SatzLine(const SatzMetrics &metrics, std::string_view ordner, std::string_view link);

    // The line of `text`, with `alternative`, already escaped, as the first picture's
    // alt and an empty alt on the others when `withAlternative`. Throws a Failure for a
    // character that the metrics lack.
    const std::string &line(std::string_view text, bool withAlternative,
                            std::string_view alternative = {});

private:
    struct Picture
    {
        bool known = false;
        std::string tag;    // up to the end of the line's own attributes
        std::string size;   // width and height
        std::string denser; // the srcset, and the tag's end
        double advance = 0;
        double left = 0;
        int width = 0;
    };

    const FolderMetrics &m_metrics;
    std::array<Picture, 256> m_pictures;
    std::string m_opening;
    std::string m_closing;
    std::string m_line;
};
