// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/typesetline.h"

#include "cli/alttext.h"
#include "cli/output.h"
#include "cli/programname.h"
#include "clibase/failure.h"
#include "codepage/codepage.h"
#include "composer/blockcopy.h"
#include "composer/linetags.h"
#include "composer/webpicture.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Margins are set on the browser's own layout grid, 1/64 of a CSS pixel, where every
// such value is exact; positions are rounded to it, never the margins, so that no error
// adds up along the line.
constexpr int grid = 64;

// Pair pieces are kept at a multiple of this, the width of a vector store.
constexpr std::size_t strideGranule = blockcopy::widestChunk;

std::size_t strideFor(std::size_t length)
{
    return (length + strideGranule - 1) / strideGranule * strideGranule;
}

char *put(char *out, std::string_view piece)
{
    if (!piece.empty())
        std::memcpy(out, piece.data(), piece.size());
    return out + piece.size();
}

QString visible(const std::string &text)
{
    return QString::fromStdString(visibleText(text, 400));
}

Failure noMetrics(const QString &problem)
{
    return {exitBadCall, QStringLiteral("%1: %2\n").arg(QString::fromLatin1(programName), problem)};
}

// A srcset splits its addresses from their densities at blanks, so blanks in an address
// are written as a browser asks for them.
std::string srcsetAddress(std::string_view path)
{
    std::string address;
    for (const char byte : path) {
        if (byte == ' ' || byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r') {
            static constexpr char hex[] = "0123456789ABCDEF";
            address += '%';
            address += hex[static_cast<unsigned char>(byte) >> 4];
            address += hex[byte & 0xF];
        } else {
            address += byte;
        }
    }
    return address;
}

std::string pixels(int value)
{
    return std::to_string(value);
}

constexpr std::string_view marginHead = " style=\"margin-left:";
constexpr std::size_t emptyAlternative = alternativeOpening.size() + alternativeClosing.size();

// A margin in steps of the grid, written exactly: 64ths of a pixel have six decimals at most.
void appendMargin(std::string &out, long steps)
{
    static const std::array<std::string, grid> fractions = [] {
        std::array<std::string, grid> texts;
        for (int step = 1; step < grid; ++step)
            texts[step] = metricsNumber(double(step) / grid).substr(1); // ".015625"
        return texts;
    }();
    out += marginHead;
    if (steps < 0)
        out += '-';
    const unsigned long size = steps < 0 ? (unsigned long)(-steps) : (unsigned long)steps;
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, size / grid);
    out.append(digits, end);
    out += fractions[size % grid];
    out += "px\"";
}

// Copies the piece of each pair of the text; the next piece starts where this one ends.
// Stops before a pair whose piece is not made yet, and returns how far it came.
template <std::size_t Block>
[[gnu::always_inline]] inline std::size_t putBlocks(char *&out, std::string_view text,
                                                    std::size_t from, const std::uint64_t *pieceOf,
                                                    const char *store, std::size_t stride)
{
    char *at = out;
    std::size_t i = from;
    for (; i < text.size(); ++i) {
        const std::uint64_t piece =
            pieceOf[std::size_t(static_cast<unsigned char>(text[i - 1])) * 256 +
                    static_cast<unsigned char>(text[i])];
        if (piece == 0)
            break;
        blockcopy::copy<Block>(at, store + (piece >> 32), stride);
        at += std::uint32_t(piece);
    }
    out = at;
    return i;
}

RUVO_256_BIT_CLONES std::size_t putPairBlocks(char *&out, std::string_view text, std::size_t from,
                                              const std::uint64_t *pieceOf, const char *store,
                                              std::size_t stride)
{
    return blockcopy::withBlock<128, 160, 192, 224, 256>(
        stride, [&](auto block) __attribute__((always_inline)) {
            return putBlocks<decltype(block)::value>(out, text, from, pieceOf, store, stride);
        });
}

// The same for a line on offsets, where each pair's piece is found by where in its pixel
// the last picture belongs, `within`, which each piece carries on.
template <std::size_t Block>
[[gnu::always_inline]] inline std::size_t
putOffsetBlocks(char *&out, std::string_view text, std::size_t from, unsigned &within,
                const std::uint32_t *blockOf, const std::uint64_t *pieceOf, const char *store,
                std::size_t stride)
{
    char *at = out;
    unsigned step = within;
    std::size_t i = from;
    for (; i < text.size(); ++i) {
        const std::uint32_t block =
            blockOf[std::size_t(static_cast<unsigned char>(text[i - 1])) * 256 +
                    static_cast<unsigned char>(text[i])];
        if (block == 0)
            break;
        const std::uint64_t piece = pieceOf[std::size_t(block - 1) * grid + step];
        if (piece == 0)
            break;
        blockcopy::copy<Block>(at, store + (piece >> 32), stride);
        at += piece & 0xFFFFFF;
        step = unsigned(piece >> 24) & 0xFF;
    }
    out = at;
    within = step;
    return i;
}

RUVO_256_BIT_CLONES std::size_t putOffsetPairBlocks(char *&out, std::string_view text,
                                                    std::size_t from, unsigned &within,
                                                    const std::uint32_t *blockOf,
                                                    const std::uint64_t *pieceOf, const char *store,
                                                    std::size_t stride)
{
    return blockcopy::withBlock<160, 192, 224, 256>(
        stride, [&](auto block) __attribute__((always_inline)) {
            return putOffsetBlocks<decltype(block)::value>(out, text, from, within, blockOf,
                                                           pieceOf, store, stride);
        });
}

} // namespace

TypeMetrics readTypeMetrics(const QString &folder)
{
    TypeMetricsReading reading = readFolderMetrics(folder.toStdString());
    switch (reading.problem) {
    case TypeMetricsReading::Problem::none:
        return std::move(*reading.metrics);
    case TypeMetricsReading::Problem::missing:
        throw noMetrics(
            QStringLiteral("In „%1“ gibt es keine Satzdaten („%2“), die --satz braucht; "
                           "ruvo-giessen schreibt sie mit jedem Guss.")
                .arg(visible(reading.folder), QString::fromLatin1(metricsFileName)));
    case TypeMetricsReading::Problem::unreadable:
        throw noMetrics(QStringLiteral("Die Satzdaten „%1“ lassen sich nicht lesen: %2.")
                            .arg(visible(reading.file), systemErrorText(reading.error)));
    case TypeMetricsReading::Problem::refused:
        throw noMetrics(QStringLiteral("„%1“ sind keine lesbaren Satzdaten: %2.")
                            .arg(visible(reading.file), QString::fromStdString(reading.why)));
    case TypeMetricsReading::Problem::otherCast:
        break;
    }
    throw noMetrics(QStringLiteral("Die Bilder in „%1“ stammen aus einem anderen Guss als "
                                   "die in „%2“ (so sagen ihre Satzdaten); eine Zeile aus "
                                   "beiden passte nicht zusammen. Gießen Sie „%2“ mit "
                                   "--ueberschreiben neu.")
                        .arg(visible(reading.other), visible(reading.folder)));
}

PictureFormat folderPictureFormat(const QString &folder)
{
    // Only the head: a line without --satz needs no more of the metrics. Unreadable ones
    // are --satz's to report; such a line names GIF pictures.
    return readPictureFormat(metricsPath(folder.toStdString()));
}

namespace {

long floorDiv(long value, long divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// Where each picture of a line with offsets stands: the pen's place is rounded to the
// quarter pixel, the picture stands at its whole pixel and is the one cast at the
// quarters left over; rounded positions, never their differences, so that no error adds
// up along the line. `place(i, step, whole)` is told each picture's offset and left edge;
// a character whose offset picture is missing stands at its nearest whole pixel.
template <typename Place>
void placeOnOffsets(const TypeMetrics &metrics, std::string_view text, Place place)
{
    const auto hasStep = [&metrics](char character, int step) {
        return step == 0 || metrics.offsets[std::size_t(step - 1)].base.has(character);
    };
    double pen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::optional<PictureMetrics> &picture = metrics.base.picture(text[i]);
        if (!picture)
            return;
        if (i > 0) {
            const PictureMetrics &last = *metrics.base.picture(text[i - 1]);
            pen += last.advance + metrics.base.kerning(text[i - 1], text[i]);
        } else {
            pen = picture->left;
        }
        // Halves are rounded up, as the pieces of a pair round them on the grid.
        const double left = pen - picture->left;
        const long quarters = long(std::floor(left * offsetSteps + 0.5));
        long whole = floorDiv(quarters, offsetSteps);
        int step = int(quarters - whole * offsetSteps);
        if (!hasStep(text[i], step)) {
            step = 0;
            whole = long(std::floor(left + 0.5));
        }
        place(i, step, whole);
    }
}

} // namespace

std::vector<std::string> picturesByOffset(const TypeMetrics &metrics, std::string_view text)
{
    if (metrics.offsets.empty())
        return {std::string(text)};
    std::vector<std::string> named(offsetSteps);
    std::size_t placed = 0;
    placeOnOffsets(metrics, text, [&](std::size_t i, int step, long) {
        named[std::size_t(step)] += text[i];
        placed = i + 1;
    });
    // From a character without metrics on, the line cannot be set: its own pictures are
    // checked as the plain line names them.
    named[0] += text.substr(placed);
    return named;
}

std::string TypesetLine::encoded(std::string_view bytes) const
{
    std::string text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
        text += m_forms[static_cast<unsigned char>(byte)];
    return text;
}

void TypesetLine::makePictures(std::array<Picture, 256> &pictures, const TypeMetrics &metrics,
                               std::string_view folder, bool encodedAddresses) const
{
    const PictureFormat format = metrics.base.format;
    const LineTags tags(folder, {}, encodedAddresses, format);
    for (int byte = 0; byte < 256; ++byte) {
        const char character = char(byte);
        const std::optional<PictureMetrics> &found = metrics.base.picture(character);
        if (!found)
            continue;
        Picture &picture = pictures[byte];
        picture.known = true;
        picture.tag = encoded(tags.openTag(character));
        picture.width = found->width();
        picture.advance = found->advance;
        picture.left = found->left;
        picture.height = metrics.base.height;
        picture.size = " width=\"" + pixels(picture.width) + "\" height=\"" +
                       pixels(metrics.base.height) + '"';
        std::string sources;
        for (const auto &[density, denser] : metrics.denser) {
            if (!denser.has(character))
                continue;
            if (!sources.empty())
                sources += ", ";
            const std::string denserFolder = densityFolder(folder, density);
            sources += srcsetAddress(inFormat(encodedAddresses
                                                  ? encodedPicturePath(denserFolder, character)
                                                  : picturePath(denserFolder, character),
                                              format)) +
                       ' ' + std::to_string(density) + 'x';
        }
        const std::string srcset = sources.empty() ? std::string() : " srcset=\"" + sources + '"';
        picture.denser = encoded(srcset + std::string(linemarkup::tagClosing));
        picture.tagSize = picture.tag + picture.size;
    }
}

TypesetLine::TypesetLine(const TypeMetrics &metrics, std::string_view folder, std::string_view link,
                         const ByteForms &forms, bool encodedAddresses, LineForm form)
    : m_all(metrics), m_metrics(metrics.base), m_forms(forms), m_form(form)
{
    m_opening =
        encoded(rowStart(link, m_form.fitted ? fittedParagraphOpen : linemarkup::paragraphOpen));
    m_closing = encoded(rowEnd(link));
    makePictures(m_pictures, metrics, folder, encodedAddresses);
    m_offsetPictures.resize(metrics.offsets.size());
    for (std::size_t i = 0; i < metrics.offsets.size(); ++i) {
        makePictures(m_offsetPictures[i], metrics.offsets[i],
                     namedPath(folder, FolderPlace{int(i) + 1, 1}), encodedAddresses);
    }
    const auto onGrid = [](double value) { return value * grid == std::nearbyint(value * grid); };
    m_onGrid = true;
    for (int first = 0; first < 256 && m_onGrid; ++first) {
        const Picture &picture = m_pictures[first];
        if (!picture.known)
            continue;
        m_onGrid = onGrid(picture.advance) && onGrid(picture.left);
        for (int second = 0; second < 256 && m_onGrid; ++second)
            m_onGrid = onGrid(metrics.base.kerning(char(first), char(second)));
    }
    m_inPairs = m_onGrid && m_form.plain();
    if (!m_onGrid)
        return;
    if (!m_offsetPictures.empty()) {
        // The longest piece: the longest head and end, and a margin of whole pixels no
        // wider than the pair's distance, the last picture's width and two roundings.
        std::size_t longest = 0;
        int widestPicture = 0;
        std::vector<const std::array<Picture, 256> *> sets{&m_pictures};
        for (const std::array<Picture, 256> &pictures : m_offsetPictures)
            sets.push_back(&pictures);
        for (const std::array<Picture, 256> *pictures : sets) {
            for (const Picture &picture : *pictures) {
                if (!picture.known)
                    continue;
                longest = std::max(longest, picture.tagSize.size() + emptyAlternative +
                                                picture.denser.size());
                widestPicture = std::max(widestPicture, picture.width);
            }
        }
        long widest = 0;
        for (int first = 0; first < 256; ++first) {
            for (int second = 0; second < 256 && m_pictures[first].known; ++second) {
                if (m_pictures[second].known)
                    widest = std::max(widest, std::abs(pairSteps(char(first), char(second))));
            }
        }
        std::string margin;
        appendMargin(margin, -(widest / grid + 2 + widestPicture) * grid);
        m_widestStride = strideFor(longest + margin.size());
        return;
    }
    // The longest piece a pair can have: the longest head and end, and the widest margin.
    std::size_t longest = 0;
    unsigned long widest = 0;
    for (int second = 0; second < 256; ++second) {
        const Picture &picture = m_pictures[second];
        if (!picture.known)
            continue;
        longest =
            std::max(longest, picture.tagSize.size() + emptyAlternative + picture.denser.size());
        for (int first = 0; first < 256; ++first) {
            if (!m_pictures[first].known)
                continue;
            const long margin = pairMargin(char(first), char(second));
            widest = std::max(widest, (unsigned long)(margin < 0 ? -margin : margin));
        }
    }
    std::string margin;
    appendMargin(margin, -long(widest / grid * grid + grid - 1));
    m_widestStride = strideFor(longest + margin.size());
}

void TypesetLine::checkKnown(char character) const
{
    if (m_pictures[static_cast<unsigned char>(character)].known)
        return;
    const QString unicode = codepage::toUnicode(std::string_view(&character, 1));
    const QString code =
        QString::number(unicode.front().unicode(), 16).toUpper().rightJustified(4, u'0');
    // Cast again into a folder that could not hold it, it would be left out again.
    if (m_metrics.unheld(character)) {
        throw Failure{exitBadCharacter,
                      QStringLiteral("%1: „%2“ (U+%3) hat keine Satzdaten: Der Ordner der "
                                     "Satzdaten kann sein Bild nicht halten, da sein Dateisystem "
                                     "den Namen nicht von einem anderen unterscheidet oder ihn "
                                     "verbietet. Die Satzdaten eines vollständigen Ordners hat das "
                                     "Archiv von ruvo-giessen --zip; nennen Sie den entpackten "
                                     "Ordner mit --satzdaten.\n")
                          .arg(QString::fromLatin1(programName), unicode, code)};
    }
    throw Failure{exitBadCharacter,
                  QStringLiteral("%1: „%2“ (U+%3) hat keine Satzdaten; ruvo-giessen --zeichen "
                                 "gießt es nach.\n")
                      .arg(QString::fromLatin1(programName), unicode, code)};
}

void TypesetLine::appendHead(std::string &out, const Picture &picture, bool withAlternative,
                             bool first, std::string_view alternative) const
{
    if (!withAlternative) {
        out += picture.tagSize;
        return;
    }
    out += picture.tag;
    out += alternativeOpening;
    if (first) {
        for (const char byte : alternative)
            out += m_forms[static_cast<unsigned char>(byte)];
    }
    out += alternativeClosing;
    out += picture.size;
}

// The margin before `character` when `before` stands in front of it, in steps of the grid;
// on the grid, it is the same wherever the pair stands in a line.
long TypesetLine::pairMargin(char before, char character) const
{
    const Picture &last = m_pictures[static_cast<unsigned char>(before)];
    const Picture &picture = m_pictures[static_cast<unsigned char>(character)];
    return std::lround((last.advance + m_metrics.kerning(before, character) + last.left -
                        picture.left - last.width) *
                       grid);
}

// How far the picture's left edge belongs from the last one's, in steps of the grid.
long TypesetLine::pairSteps(char before, char character) const
{
    const Picture &last = m_pictures[static_cast<unsigned char>(before)];
    const Picture &picture = m_pictures[static_cast<unsigned char>(character)];
    return std::lround(
        (last.advance + m_metrics.kerning(before, character) + last.left - picture.left) * grid);
}

// The piece of a pair on offsets when the last picture belongs `within` steps of the grid
// into its pixel: placed as placeOnOffsets places it, in whole steps.
std::uint64_t TypesetLine::offsetPiece(char before, char character, unsigned within,
                                       bool withAlternative)
{
    OffsetPieces &pieces = m_offsetPieces[withAlternative];
    std::uint32_t &block = pieces.blockOf[index(before, character)];
    if (block != 0) {
        if (const std::uint64_t made = pieces.pieceOf[std::size_t(block - 1) * grid + within])
            return made;
    }
    checkKnown(character);
    constexpr long quarter = grid / offsetSteps;
    // The picture for a left edge `at` steps from the last one's pixel, and its pixel.
    const auto chosen = [this](char of, long at) -> std::pair<const Picture *, long> {
        const long quarters = floorDiv(at + quarter / 2, quarter);
        const long whole = floorDiv(quarters, offsetSteps);
        const long step = quarters - whole * offsetSteps;
        const Picture &own = m_pictures[static_cast<unsigned char>(of)];
        if (step == 0)
            return {&own, whole};
        const Picture &shifted =
            m_offsetPictures[std::size_t(step - 1)][static_cast<unsigned char>(of)];
        if (shifted.known)
            return {&shifted, whole};
        return {&own, floorDiv(at + grid / 2, grid)};
    };
    const auto [last, lastWhole] = chosen(before, long(within));
    const long at = long(within) + pairSteps(before, character);
    const auto [picture, whole] = chosen(character, at);
    std::string piece;
    appendHead(piece, *picture, withAlternative, false, {});
    appendPlacement(piece, *picture, (whole - lastWhole - last->width) * grid);
    piece += picture->denser;
    const std::size_t offset = std::max(pieces.store.size(), m_widestStride);
    pieces.store.resize(offset + m_widestStride);
    std::memcpy(pieces.store.data() + offset, piece.data(), piece.size());
    if (block == 0) {
        pieces.pieceOf.resize(pieces.pieceOf.size() + grid);
        block = std::uint32_t(pieces.pieceOf.size() / grid);
    }
    const std::uint64_t next = std::uint64_t(at - floorDiv(at, grid) * grid);
    const std::uint64_t place = std::uint64_t(offset) << 32 | next << 24 | piece.size();
    pieces.pieceOf[std::size_t(block - 1) * grid + within] = place;
    return place;
}

std::uint64_t TypesetLine::makePiece(char before, char character, bool withAlternative)
{
    checkKnown(character);
    const Picture &picture = m_pictures[static_cast<unsigned char>(character)];
    std::string piece;
    appendHead(piece, picture, withAlternative, false, {});
    appendPlacement(piece, picture, pairMargin(before, character));
    piece += picture.denser;
    // The blocks are only as long as the longest piece made yet needs.
    if (piece.size() > m_stride)
        restride(strideFor(piece.size()));
    PairPieces &pairs = m_pairs[withAlternative];
    // Where in the store and how long: never 0, since the store's first block stays empty.
    const std::size_t offset = std::max(pairs.store.size(), m_stride);
    pairs.store.resize(offset + m_stride);
    std::memcpy(pairs.store.data() + offset, piece.data(), piece.size());
    const std::uint64_t place = std::uint64_t(offset) << 32 | piece.size();
    pairs.pieceOf[index(before, character)] = place;
    return place;
}

void TypesetLine::restride(std::size_t stride)
{
    for (PairPieces &pairs : m_pairs) {
        std::vector<char> store(stride);
        for (std::uint64_t &place : pairs.pieceOf) {
            if (place == 0)
                continue;
            const std::size_t offset = store.size();
            store.resize(offset + stride);
            std::memcpy(store.data() + offset, pairs.store.data() + (place >> 32),
                        std::uint32_t(place));
            place = std::uint64_t(offset) << 32 | std::uint32_t(place);
        }
        pairs.store = std::move(store);
    }
    m_stride = stride;
}

std::string_view TypesetLine::pairPiece(char before, char character, bool withAlternative)
{
    std::uint64_t place = m_pairs[withAlternative].pieceOf[index(before, character)];
    if (place == 0)
        place = makePiece(before, character, withAlternative);
    return {m_pairs[withAlternative].store.data() + (place >> 32), std::uint32_t(place)};
}

const std::string &TypesetLine::line(std::string_view text, bool withAlternative,
                                     std::string_view alternative)
{
    m_line.clear();
    m_line += m_opening;
    if (!m_form.plain()) {
        appendInForm(text, withAlternative, alternative);
        m_line += m_closing;
        return m_line;
    }
    if (!text.empty()) {
        checkKnown(text[0]);
        appendHead(m_line, m_pictures[static_cast<unsigned char>(text[0])], withAlternative, true,
                   alternative);
        m_line += m_pictures[static_cast<unsigned char>(text[0])].denser;
    }
    if (!m_offsetPictures.empty()) {
        appendOnOffsets(text, withAlternative);
        m_line += m_closing;
        return m_line;
    }
    if (m_onGrid) {
        // Every position is a whole number of steps: each pair's piece is made once.
        for (std::size_t i = 1; i < text.size(); ++i)
            m_line += pairPiece(text[i - 1], text[i], withAlternative);
        m_line += m_closing;
        return m_line;
    }
    // Off the grid, each picture's position along the line is rounded, never its margin.
    double pen = text.empty() ? 0 : m_pictures[static_cast<unsigned char>(text[0])].left;
    long placed = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char character = text[i];
        checkKnown(character);
        const Picture &picture = m_pictures[static_cast<unsigned char>(character)];
        const Picture &last = m_pictures[static_cast<unsigned char>(text[i - 1])];
        appendHead(m_line, picture, withAlternative, false, {});
        pen += last.advance + m_metrics.kerning(text[i - 1], character);
        const long position = std::lround((pen - picture.left) * grid);
        if (const long margin = position - placed - long(last.width) * grid; margin != 0)
            appendMargin(m_line, margin);
        placed = position;
        m_line += picture.denser;
    }
    m_line += m_closing;
    return m_line;
}

// The margin before a picture, in steps of the grid; in a fitted line, its size too.
void TypesetLine::appendPlacement(std::string &out, const Picture &picture, long margin) const
{
    if (!m_form.fitted) {
        if (margin != 0)
            appendMargin(out, margin);
        return;
    }
    out += " style=\"width:";
    appendEm(out, long(picture.width) * grid);
    out += ";height:";
    appendEm(out, long(picture.height) * grid);
    if (margin != 0) {
        out += ";margin-left:";
        appendEm(out, margin);
    }
    out += '"';
}

// The line in its form: each picture placed as the plain --satz line places it, in the
// groups of its words, and with a fitted line's font size around them, which the widest
// group sets.
void TypesetLine::appendInForm(std::string_view text, bool withAlternative,
                               std::string_view alternative)
{
    for (const char character : text)
        checkKnown(character);
    const std::size_t rowStart = m_line.size();
    // The hanging blank between two groups is as wide as the blank's own picture.
    const Picture &blank = m_pictures[static_cast<unsigned char>(' ')];
    long group = 0;  // the width of the group so far, in steps of the grid
    long widest = 0; // of the groups so far
    const auto append = [&](std::size_t i, const Picture &picture, long margin) {
        if (wordBeginsAtBlanks(text, i)) {
            if (i > 0) {
                m_line += wordClosing;
                m_line += hangingBlank;
                margin -= long(blank.width) * grid;
            }
            m_line += wordOpening;
            widest = std::max(widest, group);
            group = 0;
        }
        group += margin + long(picture.width) * grid;
        appendHead(m_line, picture, withAlternative, i == 0, alternative);
        appendPlacement(m_line, picture, margin);
        m_line += picture.denser;
    };
    if (!m_offsetPictures.empty()) {
        long placed = 0; // where the last picture ends, in whole pixels
        placeOnOffsets(m_all, text, [&](std::size_t i, int step, long whole) {
            const unsigned char byte = static_cast<unsigned char>(text[i]);
            const Picture &picture =
                step == 0 ? m_pictures[byte] : m_offsetPictures[std::size_t(step - 1)][byte];
            append(i, picture, i == 0 ? 0 : (whole - placed) * grid);
            placed = whole + picture.width;
        });
    } else {
        // Each picture's position along the line is rounded, never its margin; on the
        // grid that is the pair's margin.
        double pen = 0;
        long placed = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const Picture &picture = m_pictures[static_cast<unsigned char>(text[i])];
            if (i == 0) {
                pen = picture.left;
                append(i, picture, 0);
                continue;
            }
            const Picture &last = m_pictures[static_cast<unsigned char>(text[i - 1])];
            pen += last.advance + m_metrics.kerning(text[i - 1], text[i]);
            const long position = std::lround((pen - picture.left) * grid);
            append(i, picture, position - placed - long(last.width) * grid);
            placed = position;
        }
    }
    if (text.empty())
        return;
    m_line += wordClosing;
    m_line.insert(rowStart, m_form.fitted ? fittedRowOpening(std::max(widest, group), blank.width)
                                          : wordRowOpening(blank.width));
    m_line += rowClosing;
}

// The pictures after the first, which stands at 0 and is the folder's own.
void TypesetLine::appendOnOffsets(std::string_view text, bool withAlternative)
{
    for (const char character : text)
        checkKnown(character);
    long placed = 0; // where the last picture ends, in whole pixels
    placeOnOffsets(m_all, text, [&](std::size_t i, int step, long whole) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        const Picture &picture =
            step == 0 ? m_pictures[byte] : m_offsetPictures[std::size_t(step - 1)][byte];
        if (i > 0) {
            appendHead(m_line, picture, withAlternative, false, {});
            if (const long margin = whole - placed; margin != 0)
                appendMargin(m_line, margin * grid);
            m_line += picture.denser;
        }
        placed = whole + picture.width;
    });
}

char *TypesetLine::putPairs(char *out, std::string_view text, bool withAlternative)
{
    for (std::size_t i = 1; i < text.size();) {
        const PairPieces &pairs = m_pairs[withAlternative];
        i = putPairBlocks(out, text, i, pairs.pieceOf.data(), pairs.store.data(), m_stride);
        // A pair seen for the first time: its piece is made, which may move the store.
        if (i < text.size()) {
            out = put(out, pairPiece(text[i - 1], text[i], withAlternative));
            ++i;
        }
    }
    return out;
}

char *TypesetLine::putOffsetPairs(char *out, std::string_view text, bool withAlternative,
                                  unsigned &within)
{
    for (std::size_t i = 1; i < text.size();) {
        const OffsetPieces &pieces = m_offsetPieces[withAlternative];
        i = putOffsetPairBlocks(out, text, i, within, pieces.blockOf.data(), pieces.pieceOf.data(),
                                pieces.store.data(), m_widestStride);
        if (i < text.size()) {
            const std::uint64_t piece = offsetPiece(text[i - 1], text[i], within, withAlternative);
            const OffsetPieces &made = m_offsetPieces[withAlternative];
            out = put(out, {made.store.data() + (piece >> 32), std::size_t(piece & 0xFFFFFF)});
            within = unsigned(piece >> 24) & 0xFF;
            ++i;
        }
    }
    return out;
}

void TypesetLine::write(Output &output, std::string_view text, bool withAlternative,
                        std::string_view alternative)
{
    // A line in another form is made whole first: its groups' widths come before it.
    if (!m_inPairs || text.empty()) {
        output.writeEncodedLine(line(text, withAlternative, alternative));
        return;
    }
    checkKnown(text[0]);
    const Picture &first = m_pictures[static_cast<unsigned char>(text[0])];
    // Each pair's block may reach beyond its piece, but never beyond the stride, which
    // grows at most to the widest while the line is written.
    const std::size_t room = m_opening.size() + first.tagSize.size() + emptyAlternative +
                             alternative.size() * codepage::maxUtf8BytesPerByte +
                             first.denser.size() + (text.size() - 1) * m_widestStride +
                             m_closing.size() + 1;
    char *const start = output.room(room);
    if (start == nullptr) {
        writeInParts(output, text, withAlternative, alternative);
        return;
    }
    char *out = put(start, m_opening);
    if (withAlternative) {
        out = put(out, first.tag);
        out = put(out, alternativeOpening);
        for (const char byte : alternative)
            out = put(out, m_forms[static_cast<unsigned char>(byte)]);
        out = put(out, alternativeClosing);
        out = put(out, first.size);
    } else {
        out = put(out, first.tagSize);
    }
    out = put(out, first.denser);
    unsigned within = 0; // the first picture stands at its place, at 0
    out = m_offsetPictures.empty() ? putPairs(out, text, withAlternative)
                                   : putOffsetPairs(out, text, withAlternative, within);
    out = put(out, m_closing);
    *out++ = '\n';
    output.wrote(std::size_t(out - start));
}

void TypesetLine::writeInParts(Output &output, std::string_view text, bool withAlternative,
                               std::string_view alternative)
{
    // Refused before anything is written, as a line made whole would be.
    for (const char character : text)
        checkKnown(character);
    const Picture &first = m_pictures[static_cast<unsigned char>(text[0])];
    output.writeEncodedPart(m_opening);
    if (withAlternative) {
        output.writeEncodedPart(first.tag);
        output.writeEncodedPart(alternativeOpening);
        output.writePart(alternative);
        output.writeEncodedPart(alternativeClosing);
        output.writeEncodedPart(first.size);
    } else {
        output.writeEncodedPart(first.tagSize);
    }
    output.writeEncodedPart(first.denser);
    // The pairs in slices that each fit the output's buffer, however wide their pieces grow.
    const std::size_t slice = std::max<std::size_t>(1, Output::roomAlways / m_widestStride);
    unsigned within = 0;
    for (std::size_t from = 1; from < text.size(); from += slice) {
        const std::string_view pairs = text.substr(from - 1, slice + 1);
        char *const start = output.room((pairs.size() - 1) * m_widestStride);
        char *const end = m_offsetPictures.empty()
                              ? putPairs(start, pairs, withAlternative)
                              : putOffsetPairs(start, pairs, withAlternative, within);
        output.wrote(std::size_t(end - start));
    }
    output.writeEncodedPart(m_closing);
    output.writeEncodedPart("\n");
}
