// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/satzline.h"

#include "cli/commandline.h"
#include "clibase/failure.h"
#include "codepage/codepage.h"
#include "composer/setzen.h"
#include "composer/webpicture.h"

#include <QFile>
#include <QFileInfo>

#include <charconv>
#include <cmath>

namespace {

// Sets a text as HTML picture tags with margins between them, from the metrics of a folder and its
// 2x and 3x subfolders. The SatzLine constructor cuts the fixed parts out of lines that setzen
// composes and prepares each known character's tag, size and srcset, so that line() only has to
// join them. Where all metrics lie on the grid, line() reuses one stored piece per pair; otherwise
// it rounds a running position for each picture. The metrics are read first and must outlive the
// SatzLine, which refers to them. The order of the densities here is their order in a srcset.
constexpr int densities[] = {2, 3};

// Margins are set on the browser's own layout grid, 1/64 of a CSS pixel, where every
// such value is exact; positions are rounded to it, never the margins, so that no error
// adds up along the line.
constexpr int grid = 64;

QString metricsPath(const QString &folder)
{
    return (folder.endsWith(u'/') ? folder : folder + u'/') + QString::fromLatin1(metricsFileName);
}

// Only builds the Failure; the caller throws it. The program name and the line break are added
// here, so `problem` carries neither.
Failure noMetrics(const QString &problem)
{
    return {exitBadCall, QStringLiteral("%1: %2\n").arg(QString::fromLatin1(programName), problem)};
}

// Returns nothing in one case only: the file does not exist and `needed` is false. A file that is
// there but cannot be opened or parsed throws even for an optional folder, so a damaged 2x/ is
// reported and not passed over.
std::optional<FolderMetrics> readMetrics(const QString &folder, bool needed)
{
    const QString path = metricsPath(folder);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!needed && !QFileInfo::exists(path))
            return std::nullopt;
        throw noMetrics(
            QFileInfo::exists(path)
                ? QStringLiteral("Die Satzdaten „%1“ lassen sich nicht lesen: %2.")
                      .arg(path, file.errorString())
                : QStringLiteral("In „%1“ gibt es keine Satzdaten („%2“), die --satz braucht; "
                                 "ruvo-giessen schreibt sie mit jedem Guss.")
                      .arg(folder, QString::fromLatin1(metricsFileName)));
    }
    const QByteArray text = file.readAll();
    const MetricsReading reading =
        parseMetrics(std::string_view(text.constData(), std::size_t(text.size())));
    if (!reading.metrics) {
        throw noMetrics(QStringLiteral("„%1“ sind keine lesbaren Satzdaten: %2.")
                            .arg(path, QString::fromStdString(reading.problem)));
    }
    return reading.metrics;
}

// A srcset splits its addresses from their densities at blanks, so blanks in an address
// are written as a browser asks for them.
std::string srcsetAddress(std::string_view path)
{
    std::string address;
    for (const char byte : path) {
        if (byte == ' ' || byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r') {
            static constexpr char hex[] = "0123456789ABCDEF";
            // A blank, 0x20, becomes "%20" and a tab "%09". A "%" already in the path is copied as
            // it is, so an encoded address is not encoded twice.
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

// A margin in steps of the grid, written exactly: 64ths of a pixel have six decimals at most.
void appendMargin(std::string &out, long steps)
{
    // Made once, at the first call. Entry 0 stays empty, so a whole number of pixels gets no
    // decimals: 64 steps give "1px".
    static const std::array<std::string, grid> fractions = [] {
        std::array<std::string, grid> texts;
        for (int step = 1; step < grid; ++step)
            texts[step] = metricsNumber(double(step) / grid).substr(1); // ".015625"
        return texts;
    }();
    constexpr std::string_view head = " style=\"margin-left:";
    out += head;
    // The sign is written apart from the digits, because a margin between -1 and 0 pixels has 0 as
    // its whole part and would lose it. So -65 steps give size 65, whole part 1 and fraction 1/64:
    // "-1.015625px".
    if (steps < 0)
        out += '-';
    const unsigned long size = steps < 0 ? (unsigned long)(-steps) : (unsigned long)steps;
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, size / grid);
    out.append(digits, end);
    out += fractions[size % grid];
    out += "px\"";
}

} // namespace

SatzMetrics readSatzMetrics(const QString &folder)
{
    // The dereference holds because a needed folder either yields metrics or throws.
    SatzMetrics metrics{*readMetrics(folder, true), {}};
    for (const int density : densities) {
        const QString denser =
            (folder.endsWith(u'/') ? folder : folder + u'/') + QStringLiteral("%1x").arg(density);
        if (std::optional<FolderMetrics> found = readMetrics(denser, false))
            metrics.denser.emplace_back(density, std::move(*found));
    }
    return metrics;
}

std::string densityFolder(std::string_view ordner, int density)
{
    // The same separator rule as the line's own pictures: picturePath of the folder.
    const std::string path = picturePath(ordner, 'x');
    // The 'x' only stands in for some character: its file name is cut off the path again, which
    // leaves the folder with its separator, and then "2x" or "3x" follows.
    return path.substr(0, path.size() - pictureFileName('x').size()) + std::to_string(density) +
           'x';
}

// Replaces each byte by its output form. The cast keeps bytes from 0x80 up from becoming negative
// indexes where char is signed.
std::string SatzLine::encoded(std::string_view bytes) const
{
    std::string text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
        text += m_forms[static_cast<unsigned char>(byte)];
    return text;
}

SatzLine::SatzLine(const SatzMetrics &metrics, std::string_view ordner, std::string_view link,
                   const ByteForms &forms, bool encodedAddresses)
    : m_metrics(metrics.base), m_forms(forms)
{
    // A line without text is split where its pictures would begin, so the link's markup falls into
    // the opening and the closing.
    const std::string empty = setzen(ordner, link, {});
    const std::size_t rowStart = pictureRowStart(link);
    m_opening = encoded(empty.substr(0, rowStart));
    m_closing = encoded(empty.substr(rowStart));
    const std::size_t emptyLength = setzen(ordner, {}, {}).size();
    for (int byte = 0; byte < 256; ++byte) {
        const char character = char(byte);
        const std::optional<PictureMetrics> &found = metrics.base.picture(character);
        if (!found)
            continue;
        Picture &picture = m_pictures[byte];
        picture.known = true;
        // The line's own tag, from the composer, without its closing ">".
        std::string alone = setzen(ordner, {}, std::string_view(&character, 1));
        if (encodedAddresses) {
            const std::string plain = picturePath(ordner, character);
            // Must come before the cut below, which counts from the end of the string and so needs
            // its final length.
            alone.replace(alone.find(plain), plain.size(), encodedPicturePath(ordner, character));
        }
        // Skips as many bytes as a line without text and link has, and drops the last one, the
        // ">". The tag stays open for alt, size, margin and srcset; `denser` closes it.
        picture.tag = encoded(alone.substr(emptyLength, alone.size() - emptyLength - 1));
        picture.width = found->width();
        picture.advance = found->advance;
        picture.left = found->left;
        picture.size = " width=\"" + pixels(picture.width) + "\" height=\"" +
                       pixels(metrics.base.height) + '"';
        std::string sources;
        for (const auto &[density, denser] : metrics.denser) {
            // A character may be missing from a denser folder; its srcset then names only the
            // densities that have it.
            if (!denser.has(character))
                continue;
            if (!sources.empty())
                sources += ", ";
            const std::string denserFolder = densityFolder(ordner, density);
            sources += srcsetAddress(encodedAddresses ? encodedPicturePath(denserFolder, character)
                                                      : picturePath(denserFolder, character)) +
                       ' ' + std::to_string(density) + 'x';
        }
        picture.denser = encoded(sources.empty() ? ">" : " srcset=\"" + sources + "\">");
        picture.tagSize = picture.tag + picture.size;
    }
    // Multiplying by 64 is exact in binary floating point, so the comparison needs no tolerance:
    // 0.25 gives 16 and is on the grid, 0.1 gives 6.4 and is not.
    const auto onGrid = [](double value) { return value * grid == std::nearbyint(value * grid); };
    m_onGrid = true;
    // One value off the grid settles it for the whole folder, and both loops stop there. Widths
    // need no test, being whole pixels.
    for (int first = 0; first < 256 && m_onGrid; ++first) {
        const Picture &picture = m_pictures[first];
        if (!picture.known)
            continue;
        m_onGrid = onGrid(picture.advance) && onGrid(picture.left);
        for (int second = 0; second < 256 && m_onGrid; ++second)
            m_onGrid = onGrid(metrics.base.kerning(char(first), char(second)));
    }
}

// Has to run before a character's picture is used: an unknown one has an empty tag and zero
// measures, and would drop out of the line without a word.
void SatzLine::checkKnown(char character) const
{
    if (m_pictures[static_cast<unsigned char>(character)].known)
        return;
    const QString unicode = codepage::toUnicode(std::string_view(&character, 1));
    throw Failure{
        exitBadCharacter,
        QStringLiteral("%1: „%2“ (U+%3) hat keine Satzdaten; ruvo-giessen --zeichen "
                       "gießt es nach.\n")
            .arg(QString::fromLatin1(programName), unicode,
                 QString::number(unicode.front().unicode(), 16).toUpper().rightJustified(4, u'0'))};
}

// Appends to m_line, whatever that holds at the moment; pairPiece relies on this. The alt text
// goes between tag and size, which is why tagSize serves only lines without one.
void SatzLine::appendHead(const Picture &picture, bool withAlternative, bool first,
                          std::string_view alternative)
{
    if (!withAlternative) {
        m_line += picture.tagSize;
        return;
    }
    m_line += picture.tag;
    m_line += " alt=\"";
    if (first) {
        for (const char byte : alternative)
            m_line += m_forms[static_cast<unsigned char>(byte)];
    }
    m_line += '"';
    m_line += picture.size;
}

// The margin before `character` when `before` stands in front of it, in steps of the grid;
// on the grid, it is the same wherever the pair stands in a line.
long SatzLine::pairMargin(char before, char character) const
{
    const Picture &last = m_pictures[static_cast<unsigned char>(before)];
    const Picture &picture = m_pictures[static_cast<unsigned char>(character)];
    return std::lround((last.advance + m_metrics.kerning(before, character) + last.left -
                        picture.left - last.width) *
                       grid);
}

// Expects both characters to have passed checkKnown. An empty string marks a piece not made yet,
// which is unambiguous since a finished piece holds at least the tag's end.
const std::string &SatzLine::pairPiece(char before, char character, bool withAlternative)
{
    std::string &piece = m_pairPieces[withAlternative][index(before, character)];
    if (piece.empty()) {
        const Picture &picture = m_pictures[static_cast<unsigned char>(character)];
        // Parks the line written so far in the empty slot, so that appendHead can build the piece
        // in m_line. The second swap puts both back in their places.
        std::swap(piece, m_line);
        m_line.clear();
        appendHead(picture, withAlternative, false, {});
        if (const long margin = pairMargin(before, character); margin != 0)
            appendMargin(m_line, margin);
        m_line += picture.denser;
        std::swap(piece, m_line);
    }
    return piece;
}

// The result is m_line itself, valid until the next call. If an unknown character throws halfway,
// the partial line is cleared by the next call.
const std::string &SatzLine::line(std::string_view text, bool withAlternative,
                                  std::string_view alternative)
{
    m_line.clear();
    m_line += m_opening;
    if (!text.empty()) {
        checkKnown(text[0]);
        appendHead(m_pictures[static_cast<unsigned char>(text[0])], withAlternative, true,
                   alternative);
        m_line += m_pictures[static_cast<unsigned char>(text[0])].denser;
    }
    if (m_onGrid) {
        // Every position is a whole number of steps: each pair's piece is made once.
        for (std::size_t i = 1; i < text.size(); ++i) {
            checkKnown(text[i]);
            m_line += pairPiece(text[i - 1], text[i], withAlternative);
        }
        m_line += m_closing;
        return m_line;
    }
    // Off the grid, each picture's position along the line is rounded, never its margin.
    double pen = text.empty() ? 0 : m_pictures[static_cast<unsigned char>(text[0])].left;
    // The first picture stands at 0: the pen starts at its `left`, which is subtracted again for
    // its position.
    long placed = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char character = text[i];
        checkKnown(character);
        const Picture &picture = m_pictures[static_cast<unsigned char>(character)];
        const Picture &last = m_pictures[static_cast<unsigned char>(text[i - 1])];
        appendHead(picture, withAlternative, false, {});
        pen += last.advance + m_metrics.kerning(text[i - 1], character);
        const long position = std::lround((pen - picture.left) * grid);
        // With lefts of 0, width 10 and advance 10.3, the positions 659.2, 1318.4 and 1977.6 round
        // to 659, 1318 and 1978, so the margins are 19, 19 and 20 steps. Rounding each margin of
        // 19.2 would give 19 three times and fall behind.
        if (const long margin = position - placed - long(last.width) * grid; margin != 0)
            appendMargin(m_line, margin);
        // Keeps the rounded position, where the picture really stands, while the pen goes on
        // unrounded; the next margin thus makes up for this rounding.
        placed = position;
        m_line += picture.denser;
    }
    m_line += m_closing;
    return m_line;
}
