// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "satzline.h"

#include "codepage.h"
#include "commandline.h"
#include "failure.h"
#include "setzen.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

constexpr int densities[] = {2, 3};

// Margins are set on the browser's own layout grid, 1/64 of a CSS pixel, where every
// such value is exact; positions are rounded to it, never the margins, so that no error
// adds up along the line.
constexpr int grid = 64;

QString metricsPath(const QString &folder)
{
    return (folder.endsWith(u'/') ? folder : folder + u'/') + QString::fromLatin1(metricsFileName);
}

Failure noMetrics(const QString &problem)
{
    return {exitBadCall, QStringLiteral("%1: %2\n").arg(QString::fromLatin1(programName), problem)};
}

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
    static const std::array<std::string, grid> fractions = [] {
        std::array<std::string, grid> texts;
        for (int step = 1; step < grid; ++step)
            texts[step] = metricsNumber(double(step) / grid).substr(1); // ".015625"
        return texts;
    }();
    out += " style=\"margin-left:";
    if (steps < 0)
        out += '-';
    const unsigned long size = steps < 0 ? (unsigned long)(-steps) : (unsigned long)steps;
    out += std::to_string(size / grid);
    out += fractions[size % grid];
    out += "px\"";
}

} // namespace

SatzMetrics readSatzMetrics(const QString &folder)
{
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
    return path.substr(0, path.size() - pictureFileName('x').size()) + std::to_string(density) +
           'x';
}

SatzLine::SatzLine(const SatzMetrics &metrics, std::string_view ordner, std::string_view link)
    : m_metrics(metrics.base)
{
    const std::string empty = setzen(ordner, link, {});
    const std::size_t rowStart = pictureRowStart(link);
    m_opening = empty.substr(0, rowStart);
    m_closing = empty.substr(rowStart);
    const std::size_t emptyLength = setzen(ordner, {}, {}).size();
    for (int byte = 0; byte < 256; ++byte) {
        const char character = char(byte);
        const std::optional<PictureMetrics> &found = metrics.base.picture(character);
        if (!found)
            continue;
        Picture &picture = m_pictures[byte];
        picture.known = true;
        // The line's own tag, from the composer, without its closing ">".
        const std::string &alone = setzen(ordner, {}, std::string_view(&character, 1));
        picture.tag = alone.substr(emptyLength, alone.size() - emptyLength - 1);
        picture.width = found->width();
        picture.advance = found->advance;
        picture.left = found->left;
        picture.size = " width=\"" + pixels(picture.width) + "\" height=\"" +
                       pixels(metrics.base.height) + '"';
        std::string sources;
        for (const auto &[density, denser] : metrics.denser) {
            if (!denser.has(character))
                continue;
            if (!sources.empty())
                sources += ", ";
            sources += srcsetAddress(picturePath(densityFolder(ordner, density), character)) + ' ' +
                       std::to_string(density) + 'x';
        }
        picture.denser = sources.empty() ? ">" : " srcset=\"" + sources + "\">";
    }
}

const std::string &SatzLine::line(std::string_view text, bool withAlternative,
                                  std::string_view alternative)
{
    m_line.clear();
    m_line += m_opening;
    double pen = 0;
    long placed = 0; // where the last picture stands, in steps of the grid
    int lastWidth = 0;
    char last = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char character = text[i];
        const Picture &picture = m_pictures[static_cast<unsigned char>(character)];
        if (!picture.known) {
            const QString unicode = codepage::toUnicode(std::string_view(&character, 1));
            throw Failure{
                exitBadCharacter,
                QStringLiteral("%1: „%2“ (U+%3) hat keine Satzdaten; ruvo-giessen --zeichen "
                               "gießt es nach.\n")
                    .arg(QString::fromLatin1(programName), unicode,
                         QString::number(unicode.front().unicode(), 16)
                             .toUpper()
                             .rightJustified(4, u'0'))};
        }
        m_line += picture.tag;
        if (withAlternative) {
            m_line += " alt=\"";
            if (i == 0)
                m_line += alternative;
            m_line += '"';
        }
        m_line += picture.size;
        if (i == 0) {
            // The row begins where its first picture does.
            pen = picture.left;
        } else {
            const Picture &before = m_pictures[static_cast<unsigned char>(last)];
            pen += before.advance + m_metrics.kerning(last, character);
            const long position = std::lround((pen - picture.left) * grid);
            const long margin = position - placed - long(lastWidth) * grid;
            if (margin != 0)
                appendMargin(m_line, margin);
            placed = position;
        }
        m_line += picture.denser;
        lastWidth = picture.width;
        last = character;
    }
    m_line += m_closing;
    return m_line;
}
