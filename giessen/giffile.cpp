// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/giffile.h"

#include <gif_lib.h>

#include <array>
#include <memory>
#include <new>

namespace {

// Encodes a coverage mask as a GIF in memory with giflib. Palette first collects the coverage
// levels that occur and gives each the index of its blended colour; encodeGif then writes the
// screen with that palette, the transparency extension if one is needed, the image descriptor and
// the rows, in the order the format asks for. giflib hands its output to appendToBuffer, which
// adds it to the byte array that is returned.
constexpr int levels = 256;
constexpr int noIndex = -1;

// Level 0 gives `under` and 255 gives `letter`; the added 127 rounds to the nearest. Letter 0 over
// 100 at level 100: (15500 + 127) / 255 = 61.
int blend(int letter, int under, int level)
{
    return (letter * level + under * (levels - 1 - level) + (levels - 1) / 2) / (levels - 1);
}

GifColorType colourOf(const QColor &colour)
{
    return {GifByteType(colour.red()), GifByteType(colour.green()), GifByteType(colour.blue())};
}

GifColorType blended(const QColor &letter, const QColor &under, int level)
{
    return {GifByteType(blend(letter.red(), under.red(), level)),
            GifByteType(blend(letter.green(), under.green(), level)),
            GifByteType(blend(letter.blue(), under.blue(), level))};
}

bool operator==(const GifColorType &a, const GifColorType &b)
{
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

// The colours that the picture's coverage levels need, each once, and every level's index.
struct Palette
{
    std::array<GifColorType, levels> colours{};
    int size = 0;
    int transparentIndex = noIndex;
    std::array<int, levels> indexOfLevel{};

    Palette(const Coverage &coverage, const Colours &given)
    {
        std::array<bool, levels> used{};
        for (const unsigned char level : coverage.levels)
            used[level] = true;
        indexOfLevel.fill(noIndex);
        // Level 0 gets its index here, before the loop, which then passes over it. Each used level
        // thus adds at most one colour, and 256 entries suffice.
        if (!given.ground && used[0]) {
            // A viewer that ignores transparency shows the page's colour there.
            transparentIndex = add(colourOf(given.page));
            indexOfLevel[0] = transparentIndex;
        }
        const QColor &under = given.ground ? *given.ground : given.page;
        for (int level = 0; level < levels; ++level) {
            if (used[level] && indexOfLevel[level] == noIndex)
                indexOfLevel[level] = find(blended(given.letter, under, level));
        }
    }

    int add(const GifColorType &colour)
    {
        colours[std::size_t(size)] = colour;
        return size++;
    }

    int find(const GifColorType &colour)
    {
        // The transparent entry is never shared, even when the colours are equal. With a white
        // letter on a white page, the covered pixels need a second, opaque white, or they would
        // vanish.
        for (int i = 0; i < size; ++i) {
            if (i != transparentIndex && colours[std::size_t(i)] == colour)
                return i;
        }
        return add(colour);
    }
};

// giflib takes any return value other than `length` for a failed write.
int appendToBuffer(GifFileType *gif, const GifByteType *bytes, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), length);
    return length;
}

struct CloseGif
{
    void operator()(GifFileType *gif) const { EGifCloseFile(gif, nullptr); }
};

void check(int result)
{
    // Writing into memory can only fail for want of it.
    if (result != GIF_OK)
        throw std::bad_alloc();
}

} // namespace

QByteArray encodeGif(const Coverage &coverage, const Colours &colours)
{
    const Palette palette(coverage, colours);
    // GIF palettes come in powers of two, at least two entries.
    const int bits = GifBitSize(palette.size);
    // The map reads 1 << bits entries, so those beyond the palette's size must exist; they stay
    // zero.
    std::array<GifColorType, levels> entries{};
    std::copy_n(palette.colours.begin(), palette.size, entries.begin());
    const std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> map(
        GifMakeMapObject(1 << bits, entries.data()), &GifFreeMapObject);
    if (!map)
        throw std::bad_alloc();

    // Declared before `gif`, so that it still exists if an exception closes the file and giflib
    // writes its last bytes.
    QByteArray bytes;
    int error = 0;
    std::unique_ptr<GifFileType, CloseGif> gif(EGifOpen(&bytes, appendToBuffer, &error));
    if (!gif)
        throw std::bad_alloc();
    // Must precede the screen descriptor, since the version stands in the header written with it.
    EGifSetGifVersion(gif.get(), true);
    check(EGifPutScreenDesc(gif.get(), coverage.width, coverage.height, bits, 0, map.get()));
    if (palette.transparentIndex != noIndex) {
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, palette.transparentIndex};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        // The extension applies to the image that follows it, so it has to be written before the
        // image descriptor.
        check(EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension));
    }
    check(EGifPutImageDesc(gif.get(), 0, 0, coverage.width, coverage.height, false, nullptr));

    std::vector<GifPixelType> line(std::size_t(coverage.width));
    for (int y = 0; y < coverage.height; ++y) {
        const unsigned char *levelsOfRow = coverage.row(y);
        for (int x = 0; x < coverage.width; ++x)
            line[std::size_t(x)] = GifPixelType(palette.indexOfLevel[levelsOfRow[x]]);
        check(EGifPutLine(gif.get(), line.data(), coverage.width));
    }
    // Closing writes the trailer, so `bytes` is complete only afterwards. It also frees the
    // object, hence release(): the deleter must not close it a second time.
    const int closed = EGifCloseFile(gif.release(), &error);
    check(closed);
    return bytes;
}
