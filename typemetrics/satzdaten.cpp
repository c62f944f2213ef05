// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "typemetrics/satzdaten.h"

#include "codepage/codepage.h"
#include "composer/setzen.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace {

constexpr std::string_view formatTag = "ruvo-satzdaten";

// The characters a name can stand for: those that can have a picture, whose names hold
// no blank and no line break.
bool nameable(int byte)
{
    return byte >= 0x20 && byte != 0x7F;
}

std::string utf8Name(char character)
{
    std::string name;
    for (const char byte : glyphName(character))
        name += codepage::utf8Forms()[static_cast<unsigned char>(byte)];
    return name;
}

const std::unordered_map<std::string, char> &characterByName()
{
    static const std::unordered_map<std::string, char> table = [] {
        std::unordered_map<std::string, char> names;
        for (int byte = 0; byte < 256; ++byte) {
            if (nameable(byte))
                names.emplace(utf8Name(char(byte)), char(byte));
        }
        return names;
    }();
    return table;
}

std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    while (!line.empty()) {
        const std::size_t end = line.find(' ');
        fields.push_back(line.substr(0, end));
        if (end == std::string_view::npos)
            break;
        line.remove_prefix(end + 1);
    }
    return fields;
}

std::optional<double> numberOf(std::string_view field)
{
    double value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

int PictureMetrics::width() const
{
    return int(std::lround(left + advance + right));
}

FolderMetrics FolderMetrics::scaled(int factor) const
{
    FolderMetrics result = *this;
    result.pixelSize *= factor;
    result.baseline *= factor;
    result.height *= factor;
    for (std::optional<PictureMetrics> &picture : result.m_pictures) {
        if (picture) {
            picture->advance *= factor;
            picture->left *= factor;
            picture->right *= factor;
        }
    }
    for (double &kerning : result.m_kerning)
        kerning *= factor;
    return result;
}

std::string metricsNumber(double value)
{
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.6f", value);
    std::string number(digits);
    number.erase(number.find_last_not_of('0') + 1);
    if (number.back() == '.')
        number.pop_back();
    return number == "-0" ? "0" : number;
}

std::string FolderMetrics::text() const
{
    std::string text;
    text += std::string(formatTag) + ' ' + std::to_string(metricsVersion) + '\n';
    text +=
        "# Wie die Schrift die Zeichen dieses Ordners setzt, in Pixeln; für ruvo-setzen --satz.\n";
    text += "pixelgroesse " + metricsNumber(pixelSize) + '\n';
    text += "grundlinie " + std::to_string(baseline) + '\n';
    text += "hoehe " + std::to_string(height) + '\n';
    if (format == PictureFormat::png)
        text += "bildformat png\n";
    for (int byte = 0; byte < 256; ++byte) {
        if (const std::optional<PictureMetrics> &metrics = m_pictures[byte]) {
            text += "zeichen " + utf8Name(char(byte)) + ' ' + metricsNumber(metrics->advance) +
                    ' ' + metricsNumber(metrics->left) + ' ' + metricsNumber(metrics->right) + '\n';
        }
    }
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const double value = m_kerning[std::size_t(first) * 256 + second];
            if (value != 0 && m_pictures[first] && m_pictures[second] &&
                metricsNumber(value) != "0") {
                text += "paar " + utf8Name(char(first)) + ' ' + utf8Name(char(second)) + ' ' +
                        metricsNumber(value) + '\n';
            }
        }
    }
    return text;
}

PictureFormat pictureFormatOf(std::string_view head)
{
    while (!head.empty()) {
        const std::size_t end = head.find('\n');
        std::string_view line = head.substr(0, end);
        head.remove_prefix(end == std::string_view::npos ? head.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.starts_with("zeichen ") || line.starts_with("paar "))
            break;
        if (line == "bildformat png")
            return PictureFormat::png;
    }
    return PictureFormat::gif;
}

MetricsReading parseMetrics(std::string_view text)
{
    const auto wrong = [](std::size_t lineNumber, std::string_view what) {
        return MetricsReading{std::nullopt,
                              "Zeile " + std::to_string(lineNumber) + ": " + std::string(what)};
    };
    FolderMetrics metrics;
    bool sized = false;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (lineNumber == 1) {
            const std::vector<std::string_view> head = fieldsOf(line);
            if (head.size() != 2 || head[0] != formatTag)
                return wrong(lineNumber, "keine Satzdaten von ruvo-giessen");
            if (head[1] != std::to_string(metricsVersion))
                return wrong(lineNumber,
                             "Satzdaten einer anderen Fassung („" + std::string(head[1]) + "“)");
            continue;
        }
        if (line.empty() || line.starts_with('#'))
            continue;
        const std::vector<std::string_view> fields = fieldsOf(line);
        const auto characterOf = [](std::string_view name) -> std::optional<char> {
            const auto found = characterByName().find(std::string(name));
            if (found == characterByName().end())
                return std::nullopt;
            return found->second;
        };
        std::vector<double> numbers;
        for (std::size_t i = 1; i < fields.size(); ++i) {
            if (const std::optional<double> number = numberOf(fields[i]))
                numbers.push_back(*number);
        }
        if (fields[0] == "pixelgroesse" && fields.size() == 2 && numbers.size() == 1) {
            metrics.pixelSize = numbers[0];
            sized = true;
        } else if (fields[0] == "grundlinie" && fields.size() == 2 && numbers.size() == 1) {
            metrics.baseline = int(numbers[0]);
        } else if (fields[0] == "hoehe" && fields.size() == 2 && numbers.size() == 1) {
            metrics.height = int(numbers[0]);
        } else if (fields[0] == "bildformat" && fields.size() == 2 &&
                   (fields[1] == "png" || fields[1] == "gif")) {
            metrics.format = fields[1] == "png" ? PictureFormat::png : PictureFormat::gif;
        } else if (fields[0] == "zeichen" && fields.size() == 5) {
            const std::optional<char> character = characterOf(fields[1]);
            std::vector<double> values;
            for (std::size_t i = 2; i < 5; ++i) {
                if (const std::optional<double> number = numberOf(fields[i]))
                    values.push_back(*number);
            }
            if (!character || values.size() != 3)
                return wrong(lineNumber, "unlesbares Zeichen");
            metrics.setPicture(*character, {values[0], values[1], values[2]});
        } else if (fields[0] == "paar" && fields.size() == 4) {
            const std::optional<char> first = characterOf(fields[1]);
            const std::optional<char> second = characterOf(fields[2]);
            const std::optional<double> value = numberOf(fields[3]);
            if (!first || !second || !value)
                return wrong(lineNumber, "unlesbares Paar");
            metrics.setKerning(*first, *second, *value);
        } else {
            return wrong(lineNumber, "unbekannter Eintrag");
        }
    }
    if (lineNumber == 0)
        return wrong(1, "die Datei ist leer");
    if (!sized || metrics.height <= 0)
        return wrong(lineNumber, "Pixelgröße oder Höhe fehlt");
    return {metrics, {}};
}
