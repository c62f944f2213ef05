// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The line set as type (--satz): every picture with its size, the room the font's
// kerning and the pictures' overhangs ask for, and its denser pictures for screens of
// more pixels per point; from the metrics files that ruvo-giessen writes beside them.

#include "cli/lineform.h"
#include "composer/setzen.h"
#include "typemetrics/characterfolder.h"
#include "typemetrics/satzdaten.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reads the metrics of `folder` and of the folders of its layout (readFolderMetrics).
// Throws a Failure that says what is missing or wrong.
TypeMetrics readTypeMetrics(const QString &folder);

// What the pictures of a folder on this machine are, as its metrics say: GIF where it has
// none or they cannot be read, as every line without --satz has named them.
PictureFormat folderPictureFormat(const QString &folder);

// With offsets, the characters of `text` whose pictures its line takes from each offset's
// folder, by offset 0 (the folder's own) to 3; without, the whole text at 0.
std::vector<std::string> picturesByOffset(const TypeMetrics &metrics, std::string_view text);

class Output;

class TypesetLine
{
public:
    // `folder` and `link` in code page 1252, as the lines have them. The lines are written
    // in `forms`, which must outlive the composer: the pieces are made in them once, so
    // that a line needs no second pass to reach its encoding. `encodedAddresses`: each
    // address as encodedPicturePath writes it. `form`: the words kept whole, the line fitted.
    TypesetLine(const TypeMetrics &metrics, std::string_view folder, std::string_view link,
                const ByteForms &forms, bool encodedAddresses = false, LineForm form = {});

    // The line of `text` in the forms, with `alternative` (code page 1252, escaped) as the
    // first picture's alt and an empty alt on the others when `withAlternative`. Throws a
    // Failure for a character that the metrics lack.
    const std::string &line(std::string_view text, bool withAlternative,
                            std::string_view alternative = {});
    // The same line and a line break, written straight into the output's buffer where it
    // fits there.
    void write(Output &output, std::string_view text, bool withAlternative,
               std::string_view alternative = {});

private:
    struct Picture
    {
        bool known = false;
        std::string tag;     // up to the end of the line's own attributes
        std::string size;    // width and height
        std::string tagSize; // both, for lines without alt
        std::string denser;  // the srcset, and the tag's end
        double advance = 0;
        double left = 0;
        int width = 0;
        int height = 0;
    };

    void makePictures(std::array<Picture, 256> &pictures, const TypeMetrics &metrics,
                      std::string_view folder, bool encodedAddresses) const;
    std::string encoded(std::string_view bytes) const;
    void checkKnown(char character) const;
    void appendHead(std::string &out, const Picture &picture, bool withAlternative, bool first,
                    std::string_view alternative) const;
    void appendPlacement(std::string &out, const Picture &picture, long margin) const;
    void appendOnOffsets(std::string_view text, bool withAlternative);
    void appendInForm(std::string_view text, bool withAlternative, std::string_view alternative);
    char *putPairs(char *out, std::string_view text, bool withAlternative);
    // `within`: where in its pixel the picture before the text's second one belongs.
    char *putOffsetPairs(char *out, std::string_view text, bool withAlternative, unsigned &within);
    void writeInParts(Output &output, std::string_view text, bool withAlternative,
                      std::string_view alternative);
    long pairMargin(char before, char character) const;
    long pairSteps(char before, char character) const;
    std::uint64_t offsetPiece(char before, char character, unsigned within, bool withAlternative);
    std::string_view pairPiece(char before, char character, bool withAlternative);
    std::uint64_t makePiece(char before, char character, bool withAlternative);
    void restride(std::size_t stride);
    static std::size_t index(char before, char character)
    {
        return std::size_t(static_cast<unsigned char>(before)) * 256 +
               static_cast<unsigned char>(character);
    }

    const TypeMetrics &m_all;
    const FolderMetrics &m_metrics;
    const ByteForms &m_forms;
    const LineForm m_form;
    std::array<Picture, 256> m_pictures;
    std::vector<std::array<Picture, 256>> m_offsetPictures; // by offset 1 to 3
    std::string m_opening;
    std::string m_closing;
    std::string m_line;
    bool m_onGrid = false;  // every advance, overhang and kerning a whole number of steps
    bool m_inPairs = false; // on the grid and in no other form: written from pair pieces
    // Each pair's tag with its margin, without and with alt, made at its first use and kept
    // at a fixed stride, so that a line is mostly copies of whole blocks of that size.
    struct PairPieces
    {
        // By pair: the piece's place in the store, shifted by 32, and its length; 0: not made.
        std::vector<std::uint64_t> pieceOf = std::vector<std::uint64_t>(256 * 256);
        std::vector<char> store;
    };
    std::size_t m_stride = 0;       // room for the longest piece made yet
    std::size_t m_widestStride = 0; // room for the longest piece that a pair can have
    std::array<PairPieces, 2> m_pairs;
    // With offsets, a pair's piece depends also on where in its pixel the picture before
    // it belongs, in steps of the grid; the pieces are kept at the widest stride.
    struct OffsetPieces
    {
        // By pair: 1 + its block of pieces, one for each step; 0: none yet.
        std::vector<std::uint32_t> blockOf = std::vector<std::uint32_t>(256 * 256);
        // The piece's place in the store, shifted by 32, the step within the pixel where
        // the next picture starts counting from, shifted by 24, and its length; 0: not made.
        std::vector<std::uint64_t> pieceOf;
        std::vector<char> store;
    };
    std::array<OffsetPieces, 2> m_offsetPieces;
};
