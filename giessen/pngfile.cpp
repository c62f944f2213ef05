// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/pngfile.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <map>
#include <new>
#include <vector>

namespace {

// Turns a mask of coverage levels into PNG bytes, encoding it twice and returning the shorter
// result. A table first gives each of the 256 levels its pixel, so colours are worked out once per
// level and not once per mask position. encodePng looks the mask up in that table to build an RGBA
// picture and a palette picture, and sends both through one libpng writer into memory. A libpng
// error jumps back into that writer, which frees its structures, and reaches the caller as
// std::bad_alloc.
constexpr int levels = 256;

struct Pixel
{
    unsigned char red, green, blue, alpha;
    // Lets pixels be std::map keys. All four channels take part, since two pixels that compared
    // equal would share one palette entry.
    bool operator<(const Pixel &other) const
    {
        return std::array{red, green, blue, alpha} <
               std::array{other.red, other.green, other.blue, other.alpha};
    }
};

// Weighted mean of two channel values, rounded to the nearest by adding 127 before dividing by
// 255. Letter 100 over 200 at level 64 gives (6400 + 38200 + 127) / 255 = 175, where truncation
// would give 174. Level 0 returns the ground exactly, level 255 the letter.
unsigned char blend(int letter, int under, int level)
{
    return (unsigned char)((letter * level + under * (levels - 1 - level) + (levels - 1) / 2) /
                           (levels - 1));
}

// Each coverage level's pixel.
std::array<Pixel, levels> pixelsOfLevels(const Colours &colours)
{
    std::array<Pixel, levels> pixels{};
    const QColor &letter = colours.letter;
    for (int level = 0; level < levels; ++level) {
        if (colours.ground) {
            const QColor &ground = *colours.ground;
            pixels[std::size_t(level)] = {blend(letter.red(), ground.red(), level),
                                          blend(letter.green(), ground.green(), level),
                                          blend(letter.blue(), ground.blue(), level), 255};
        } else {
            // Fully transparent pixels all alike, so that they compress alike.
            pixels[std::size_t(level)] =
                level == 0 ? Pixel{0, 0, 0, 0}
                           : Pixel{(unsigned char)letter.red(), (unsigned char)letter.green(),
                                   (unsigned char)letter.blue(), (unsigned char)level};
        }
    }
    return pixels;
}

struct Picture
{
    int width = 0;
    int height = 0;
    bool indexed = false;
    int bitDepth = 8;
    std::vector<png_color> palette;
    std::vector<png_byte> alphas; // of the palette's entries, up to the last that is not opaque
    std::vector<png_byte> rows;   // one byte per index, or four per pixel
};

void appendToBuffer(png_structp png, png_bytep bytes, png_size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char *>(bytes), qsizetype(length));
}

// Passed to libpng in place of null, for which it would use its own flush, and that takes the io
// pointer for a FILE.
void flushNothing(png_structp) {}

// libpng reports errors by a long jump; nothing here needs unwinding on the way out.
bool write(const Picture &picture, QByteArray &out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    // An error in a later libpng call lands here with setjmp returning non-zero. png and info are
    // set before it and stay unchanged until they are destroyed, so their values still hold after
    // the jump.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendToBuffer, flushNothing);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height),
                 picture.bitDepth, picture.indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (picture.indexed) {
        // Filters rarely help a palette picture.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_PLTE(png, info, picture.palette.data(), int(picture.palette.size()));
        if (!picture.alphas.empty())
            png_set_tRNS(png, info, picture.alphas.data(), int(picture.alphas.size()), nullptr);
    }
    png_write_info(png, info);
    // Has libpng squeeze the one-byte indexes of rows to the bit depth: at depth 2, four of them
    // share a byte. As a transformation it must follow png_write_info.
    if (picture.indexed && picture.bitDepth < 8)
        png_set_packing(png);
    const std::size_t stride = std::size_t(picture.width) * (picture.indexed ? 1 : 4);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, picture.rows.data() + std::size_t(y) * stride);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

QByteArray encoded(const Picture &picture)
{
    QByteArray bytes;
    if (!write(picture, bytes))
        throw std::bad_alloc();
    return bytes;
}

} // namespace

QByteArray encodePng(const Coverage &coverage, const Colours &colours)
{
    const std::array<Pixel, levels> pixels = pixelsOfLevels(colours);
    std::array<bool, levels> used{};
    for (const unsigned char level : coverage.levels)
        used[level] = true;

    Picture full{coverage.width, coverage.height, false, 8, {}, {}, {}};
    full.rows.reserve(coverage.levels.size() * 4);
    for (const unsigned char level : coverage.levels) {
        const Pixel &pixel = pixels[level];
        full.rows.insert(full.rows.end(), {pixel.red, pixel.green, pixel.blue, pixel.alpha});
    }

    // The palette: each pixel once, the translucent ones first, since tRNS lists the
    // entries' alphas from the first on and leaves the rest opaque.
    std::map<Pixel, int> entries;
    // Only levels the mask uses enter the palette, and levels with equal pixels merge: black over
    // a ground of 1, 1, 1 leaves at most two entries. The 0 holds the place until the order is
    // settled.
    for (int level = 0; level < levels; ++level) {
        if (used[std::size_t(level)])
            entries.emplace(pixels[std::size_t(level)], 0);
    }
    std::vector<Pixel> ordered;
    for (const auto &[pixel, index] : entries) {
        if (pixel.alpha != 255)
            ordered.push_back(pixel);
    }
    const std::size_t translucent = ordered.size();
    for (const auto &[pixel, index] : entries) {
        if (pixel.alpha == 255)
            ordered.push_back(pixel);
    }
    Picture indexed{coverage.width, coverage.height, true, 8, {}, {}, {}};
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const Pixel &pixel = ordered[i];
        entries[pixel] = int(i);
        indexed.palette.push_back({pixel.red, pixel.green, pixel.blue});
        if (i < translucent)
            indexed.alphas.push_back(pixel.alpha);
    }
    // Takes the smallest depth that can number the entries: 3 need 2 bits, 16 need 4, and 17 keep
    // the preset 8. There are at most 256 entries, one per level, so 8 bits suffice.
    for (const int depth : {1, 2, 4}) {
        if (ordered.size() <= (std::size_t(1) << depth)) {
            indexed.bitDepth = depth;
            break;
        }
    }
    std::array<png_byte, levels> indexOfLevel{};
    for (int level = 0; level < levels; ++level) {
        if (used[std::size_t(level)])
            indexOfLevel[std::size_t(level)] = png_byte(entries[pixels[std::size_t(level)]]);
    }
    indexed.rows.reserve(coverage.levels.size());
    for (const unsigned char level : coverage.levels)
        indexed.rows.push_back(indexOfLevel[level]);

    QByteArray smaller = encoded(indexed);
    QByteArray other = encoded(full);
    // On equal sizes the palette picture wins.
    return other.size() < smaller.size() ? other : smaller;
}
