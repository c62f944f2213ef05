// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The metrics file of a character folder, "satzdaten.txt": how the font sets the
// characters whose pictures the folder holds, so that a line can place its pictures as
// the font places its letters. A text file, UTF-8, one record a line, fields separated by
// one blank, numbers in pixels as decimal fractions:
//
//   ruvo-satzdaten 1                      format and version; always the first line
//   pixelgroesse 48                       the size the pictures were drawn at
//   grundlinie 45                         the baseline, from the pictures' top
//   hoehe 57                              the height of every picture
//   bildformat png                        the pictures are PNG with an alpha channel;
//                                         without it, GIF
//   guss SCHLUESSEL WERT                  what the pictures were cast from (font, size,
//                                         colours, densities, offsets), one line each
//   unfertig                              a cast is writing the folder, or was ended
//                                         before it was done
//   zeichen NAME VORSCHUB LINKS RECHTS    a picture: the character's advance, and how far
//                                         the picture reaches beyond it on the left and on
//                                         the right (negative where it falls short)
//   paar NAME NAME WERT                   the kerning between two characters, as the
//                                         font's shaping adds it to the first one's advance
//   ausgelassen NAME GRUND                a picture of the cast that the folder's file
//                                         system cannot hold by its name: "verboten" (it
//                                         refuses the name) or "grossklein" (a name that
//                                         differs in case only holds its place)
//
// NAME is the picture's file name without ".gif". Lines starting with "#" are comments.
// Pairs not listed have no kerning. A reader takes any higher version for a wrong file.
// The "guss" lines are what a later cast into the folder is compared with; a file
// without them (made by hand, or by an older caster) says nothing of its pictures' origin.
// Every value lies within what a real font gives at the file's size (`MetricsLimits`).

#include "composer/setzen.h"
#include "typemetrics/folderlayout.h"
#include "typemetrics/foldernames.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr int metricsVersion = 1;

// What a metrics file may hold. The largest pixel size is the caster's largest size at
// its largest density; no font's letters reach further than `reach` times its size, and
// no GIF is wider or higher than 65535 pixels. The largest file holds every character
// and every pair with room to spare, so that a larger one is no metrics file.
struct MetricsLimits
{
    static constexpr double largestPixelSize = 2048.0 * 3;
    static constexpr double reach = 16;
    static constexpr int largestPicture = 65535;
    static constexpr long largestFile = 8L << 20;
};

struct PictureMetrics
{
    double advance = 0;
    double left = 0;  // the picture's pixels before the advance begins
    double right = 0; // beyond the advance's end
    // The picture's width in whole pixels, as the caster drew it.
    int width() const;
};

// What a folder's pictures were cast from, as "guss" lines: a name and its value, in the
// order the caster writes them. Values are kept as the file has them.
using CastRecord = std::vector<std::pair<std::string, std::string>>;

// A record's value as a "guss" line holds it: control characters, "%" and line breaks
// percent-encoded, so that the value stays on its line and shows as it is.
std::string recordValue(std::string_view value);

// Whether two folders' records say their pictures come from one cast: the same in
// everything but the density and offset, which each folder of a cast has its own.
bool sameCast(const CastRecord &one, const CastRecord &other);

class FolderMetrics
{
public:
    double pixelSize = 0;
    int baseline = 0;
    int height = 0;
    PictureFormat format = PictureFormat::gif;
    CastRecord origin;       // empty: the file does not say
    bool unfinished = false; // a cast had not finished the folder when the file was written

    // By character in code page 1252.
    const std::optional<PictureMetrics> &picture(char character) const
    {
        return m_pictures[static_cast<unsigned char>(character)];
    }
    void setPicture(char character, const PictureMetrics &metrics)
    {
        m_pictures[static_cast<unsigned char>(character)] = metrics;
    }
    bool has(char character) const { return picture(character).has_value(); }

    // A picture of the cast that the folder cannot hold by its name, by character.
    const std::optional<UnheldPicture::Reason> &unheld(char character) const
    {
        return m_unheld[static_cast<unsigned char>(character)];
    }
    // A picture the folder cannot hold has no metrics there.
    void setUnheld(char character, std::optional<UnheldPicture::Reason> reason)
    {
        m_unheld[static_cast<unsigned char>(character)] = reason;
        if (reason)
            m_pictures[static_cast<unsigned char>(character)].reset();
    }
    bool any() const
    {
        return std::any_of(m_pictures.begin(), m_pictures.end(),
                           [](const auto &picture) { return picture.has_value(); });
    }

    double kerning(char first, char second) const { return m_kerning[index(first, second)]; }
    void setKerning(char first, char second, double value)
    {
        m_kerning[index(first, second)] = value;
    }

    // The same metrics at `factor` times the size, as a folder drawn at that resolution.
    FolderMetrics scaled(int factor) const;

    // The file's text; kerning pairs of no value are left out.
    std::string text() const;

private:
    static std::size_t index(char first, char second)
    {
        return std::size_t(static_cast<unsigned char>(first)) * 256 +
               static_cast<unsigned char>(second);
    }

    std::array<std::optional<PictureMetrics>, 256> m_pictures{};
    std::array<std::optional<UnheldPicture::Reason>, 256> m_unheld{};
    std::vector<double> m_kerning = std::vector<double>(256 * 256, 0.0);
};

struct MetricsReading
{
    std::optional<FolderMetrics> metrics;
    std::string problem; // when there are none: what is wrong with the text, in German UTF-8
};

MetricsReading parseMetrics(std::string_view text);

// The picture format the head of a metrics file names, up to its first picture, for a
// look that reads no more than the head: GIF where it names none.
inline constexpr std::size_t metricsHeadSize = 4096;
PictureFormat pictureFormatOf(std::string_view head);
// ... of the metrics file at `path`, read as readMetricsFile reads it, its head only; GIF
// where there is none or it cannot be read.
PictureFormat readPictureFormat(const std::string &path);

// The metrics file at `path`, read only if it is a regular file (no link, device, pipe or
// folder) of at most `MetricsLimits::largestFile` bytes, never waiting for a writer.
struct MetricsFileReading
{
    enum class Outcome
    {
        read,
        missing, // there is nothing of that name
        refused, // it is there but is no metrics file: `problem` says why
    };
    Outcome outcome = Outcome::missing;
    std::optional<FolderMetrics> metrics;
    int error = 0;       // the system's error where it could not be opened or read
    std::string problem; // in German UTF-8, where `error` does not say it
};
MetricsFileReading readMetricsFile(const std::string &path);

// A text from outside as a message may show it: control characters (also those of
// UTF-8) as \x1B or \u009B, and at most `limit` bytes, with "…" after a cut.
std::string visibleText(std::string_view text, std::size_t limit = 200);

// A number as the file writes it: as few decimals as it needs, at most six.
std::string metricsNumber(double value);
