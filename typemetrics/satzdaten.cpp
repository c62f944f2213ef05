// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "typemetrics/satzdaten.h"

#include "codepage/codepage.h"
#include "composer/setzen.h"
#include "platform/platform.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace {

// FolderMetrics::text writes this tag and parseMetrics demands it, so both take it from here.
constexpr std::string_view formatTag = "ruvo-satzdaten";

// These words are part of the file format: text writes them, and parseMetrics recognises a reason
// by comparing with them.
std::string_view unheldWord(UnheldPicture::Reason reason)
{
    return reason == UnheldPicture::Reason::forbiddenName ? "verboten" : "grossklein";
}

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

// The inverse of utf8Name, built at the first call and kept. Were two bytes to share a name,
// emplace would keep the lower one.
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
    // The fields are views into `line` and live no longer than its text. Two blanks in a row give
    // an empty field between them, a single trailing blank gives none, and a line that is not
    // empty has at least one field.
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
    // from_chars takes a point whatever the locale and no leading blank or plus sign. The field
    // must be used up, so "1.5px" fails; "inf" and "nan" do parse, hence the test for a finite
    // value.
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A whole number of pixels, as the header's heights are.
std::optional<double> wholeOf(std::optional<double> number)
{
    // Judged by value, not by spelling: "12.0" passes, "12.5" does not.
    if (!number || *number != std::floor(*number))
        return std::nullopt;
    return number;
}

} // namespace

std::string visibleText(std::string_view text, std::size_t limit)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The limit counts bytes already written, and an escape begun below it is finished: at
        // limit 80 with 79 bytes shown, a control byte adds four and makes 83 before the ellipsis.
        // Text that just fits gets no ellipsis.
        if (shown.size() >= limit) {
            shown += "…";
            break;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 0xF];
        } else if (byte == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // A control character of Unicode's second block, which terminals obey too.
            const auto control = static_cast<unsigned char>(text[++i]);
            shown += "\\u00";
            shown += hex[control >> 4];
            shown += hex[control & 0xF];
        } else {
            shown += char(byte);
        }
    }
    return shown;
}

std::string recordValue(std::string_view value)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string written;
    for (const char byte : value) {
        const auto code = static_cast<unsigned char>(byte);
        // The percent sign is escaped as well, so that a written "%0A" can only mean a line feed:
        // "50%" followed by a line feed becomes "50%25%0A".
        if (code < 0x20 || code == 0x7F || code == '%') {
            written += '%';
            written += hex[code >> 4];
            written += hex[code & 0xF];
        } else {
            written += byte;
        }
    }
    return written;
}

// Compares what two records share once density and offset are set aside, since those differ
// between the folders of one cast. Sorting makes the order of entries irrelevant; a repeated entry
// still counts.
bool sameCast(const CastRecord &one, const CastRecord &other)
{
    const auto common = [](const CastRecord &record) {
        std::vector<std::pair<std::string, std::string>> kept;
        for (const auto &entry : record) {
            if (entry.first != "dichte" && entry.first != "versatz")
                kept.push_back(entry);
        }
        std::sort(kept.begin(), kept.end());
        return kept;
    };
    return common(one) == common(other);
}

int PictureMetrics::width() const
{
    // Only the sum is rounded, halves away from zero: 0.3 + 7.4 + 0.2 = 7.9 gives 8, where
    // rounding each part would give 7. parseMetrics bounds the same sum.
    return int(std::lround(left + advance + right));
}

FolderMetrics FolderMetrics::scaled(int factor) const
{
    // Starting from a copy keeps the format, cast record and omitted characters; only lengths are
    // multiplied. Since width() rounds after scaling, a sum of 7.4 is 7 pixels wide, but 15 at
    // factor 2, not 14.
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
    // Cuts the zeros after the last other character, which is at the latest the point: "12.500000"
    // gives "12.5" and "100.000000" gives "100.", so zeros before the point stay. This needs a
    // numeric locale that writes a point.
    number.erase(number.find_last_not_of('0') + 1);
    if (number.back() == '.')
        number.pop_back();
    // A tiny negative value such as -0.0000001 prints as "-0.000000" and is trimmed to "-0".
    return number == "-0" ? "0" : number;
}

// The order of lines is part of the format: parseMetrics wants the pixel size before the heights
// and the height before characters and pairs, and pictureFormatOf stops looking at the first
// character or pair. Going through the bytes in order gives the same text for the same metrics.
std::string FolderMetrics::text() const
{
    std::string text;
    text += std::string(formatTag) + ' ' + std::to_string(metricsVersion) + '\n';
    text +=
        "# Wie die Schrift die Zeichen dieses Ordners setzt, in Pixeln; für ruvo-setzen --satz.\n";
    text += "pixelgroesse " + metricsNumber(pixelSize) + '\n';
    text += "grundlinie " + std::to_string(baseline) + '\n';
    text += "hoehe " + std::to_string(height) + '\n';
    // Gif goes unsaid, because both readers take it when the line is absent.
    if (format == PictureFormat::png)
        text += "bildformat png\n";
    // Written as it is, so neither name nor value may hold a line break, and the name no blank;
    // recordValue escapes such breaks in a value.
    for (const auto &[name, value] : origin)
        text += "guss " + name + ' ' + value + '\n';
    if (unfinished)
        text += "unfertig\n";
    for (int byte = 0; byte < 256; ++byte) {
        if (const std::optional<PictureMetrics> &metrics = m_pictures[byte]) {
            text += "zeichen " + utf8Name(char(byte)) + ' ' + metricsNumber(metrics->advance) +
                    ' ' + metricsNumber(metrics->left) + ' ' + metricsNumber(metrics->right) + '\n';
        }
    }
    for (int byte = 0; byte < 256; ++byte) {
        if (const std::optional<UnheldPicture::Reason> &reason = m_unheld[byte])
            text += "ausgelassen " + utf8Name(char(byte)) + ' ' + std::string(unheldWord(*reason)) +
                    '\n';
    }
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            // One row of 256 for each first character: the pair "AB" is at 65 * 256 + 66 = 16706.
            const double value = m_kerning[std::size_t(first) * 256 + second];
            // Pairs are written only where both characters have pictures. A value that six
            // decimals turn into "0", such as 0.0000004, is left out like no kerning at all.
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
        // The format stands before the first character or pair, so the rest need not be searched.
        if (line.starts_with("zeichen ") || line.starts_with("paar "))
            break;
        if (line == "bildformat png")
            return PictureFormat::png;
    }
    // Also the answer for an empty head, or one that ends before any format line.
    return PictureFormat::gif;
}

// Reads line by line and gives up at the first fault, so a result holds either complete metrics or
// a problem with its line number, never partial metrics.
MetricsReading parseMetrics(std::string_view text)
{
    std::size_t lineNumber = 0;
    std::string_view line;
    const auto wrong = [&lineNumber, &line](std::string_view what) {
        std::string where = "Zeile " + std::to_string(lineNumber);
        // The first line is never quoted: in a file of another kind it could be anything. An empty
        // `line` leaves only the number.
        if (lineNumber > 1 && !line.empty())
            where += " („" + visibleText(line, 80) + "“)";
        return MetricsReading{std::nullopt, where + ": " + std::string(what)};
    };
    FolderMetrics metrics;
    bool sized = false;
    bool heightGiven = false;
    // Every length of a real font at the file's size, and the values refused beyond it.
    const auto reach = [&metrics] { return MetricsLimits::reach * metrics.pixelSize; };
    // Like `reach`, this uses the pixel size as read so far, so it may be called only after that
    // line has been accepted.
    const auto outOfReach = [&metrics](std::string_view field) {
        return "„" + visibleText(field, 40) +
               "“ liegt außerhalb dessen, was eine Schrift bei Pixelgröße " +
               metricsNumber(metrics.pixelSize) + " geben kann";
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        line = text.substr(0, end);
        // A last line without a line feed takes all that remains, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (lineNumber == 1) {
            const std::vector<std::string_view> head = fieldsOf(line);
            if (head.size() != 2 || head[0] != formatTag)
                return wrong("keine Satzdaten von ruvo-giessen");
            // Compared as text, so only the exact spelling of the version passes.
            if (head[1] != std::to_string(metricsVersion))
                return wrong("Satzdaten einer anderen Fassung („" + visibleText(head[1], 40) +
                             "“)");
            continue;
        }
        // Skipped lines are still counted, which keeps the line numbers in messages right.
        if (line.empty() || line.starts_with('#'))
            continue;
        const std::vector<std::string_view> fields = fieldsOf(line);
        const auto characterOf = [](std::string_view name) -> std::optional<char> {
            const auto found = characterByName().find(std::string(name));
            if (found == characterByName().end())
                return std::nullopt;
            return found->second;
        };
        const bool header =
            fields[0] == "pixelgroesse" || fields[0] == "grundlinie" || fields[0] == "hoehe";
        // Checked once for the three header entries, which then read fields[1] freely. The other
        // entries test their field count in their own branch.
        if (header && fields.size() != 2)
            return wrong("unlesbare Angabe");
        if (fields[0] == "pixelgroesse") {
            const std::optional<double> size = numberOf(fields[1]);
            if (!size)
                return wrong("unlesbare Pixelgröße");
            if (*size < 1 || *size > MetricsLimits::largestPixelSize)
                return wrong("die Pixelgröße „" + visibleText(fields[1], 40) +
                             "“ liegt nicht zwischen 1 und " +
                             metricsNumber(MetricsLimits::largestPixelSize));
            metrics.pixelSize = *size;
            sized = true;
        } else if (fields[0] == "grundlinie" || fields[0] == "hoehe") {
            // The bound of a height follows from the pixel size, so that must be known first.
            if (!sized)
                return wrong("vor der Pixelgröße");
            const std::optional<double> value = wholeOf(numberOf(fields[1]));
            if (!value)
                return wrong("„" + visibleText(fields[1], 40) + "“ ist keine ganze Pixelzahl");
            const bool isHeight = fields[0] == "hoehe";
            // The baseline may be 0, at the top edge, but a picture is at least one pixel high.
            // The upper bound also keeps the value within what the conversion to int below can
            // take.
            if (*value < (isHeight ? 1 : 0) ||
                *value > std::min(reach(), double(MetricsLimits::largestPicture)))
                return wrong(outOfReach(fields[1]));
            if (isHeight) {
                metrics.height = int(*value);
                heightGiven = true;
            } else {
                metrics.baseline = int(*value);
            }
        } else if (fields[0] == "guss" && fields.size() >= 3) {
            // The value is cut from the line, not from the fields, since it may hold blanks: for
            // "guss schrift Foo Bar" it starts at 4 + 7 + 2 = 13 and is "Foo Bar".
            const std::size_t valueStart = fields[0].size() + fields[1].size() + 2;
            metrics.origin.emplace_back(std::string(fields[1]),
                                        std::string(line.substr(valueStart)));
        } else if (fields[0] == "unfertig" && fields.size() == 1) {
            metrics.unfinished = true;
        } else if (fields[0] == "bildformat" && fields.size() == 2 &&
                   (fields[1] == "png" || fields[1] == "gif")) {
            metrics.format = fields[1] == "png" ? PictureFormat::png : PictureFormat::gif;
        } else if (fields[0] == "zeichen" && fields.size() == 5) {
            // The height alone is enough to ask for, since it is accepted only after the pixel
            // size.
            if (!heightGiven)
                return wrong("vor Pixelgröße und Höhe");
            const std::optional<char> character = characterOf(fields[1]);
            std::vector<double> values;
            for (std::size_t i = 2; i < 5; ++i) {
                if (const std::optional<double> number = numberOf(fields[i]))
                    values.push_back(*number);
            }
            // An unreadable number is not pushed, so anything but three values means a failure;
            // past this test values[i] belongs to fields[i + 2].
            if (!character || values.size() != 3)
                return wrong("unlesbares Zeichen");
            for (std::size_t i = 0; i < 3; ++i) {
                // Only the advance must not be negative; left and right may be, within reach.
                if (std::abs(values[i]) > reach() || (i == 0 && values[i] < 0))
                    return wrong(outOfReach(fields[i + 2]));
            }
            const PictureMetrics picture{values[0], values[1], values[2]};
            // Each part can be within reach and the sum still be no width: left -5, advance 3 and
            // right 0 give -2. The sum is rounded as width() does it, but stays a double until it
            // has been bounded.
            const double width = std::round(picture.left + picture.advance + picture.right);
            if (width < 0 || width > std::min(2 * reach(), double(MetricsLimits::largestPicture)))
                return wrong("ein Bild von " + metricsNumber(width) +
                             " Pixeln Breite gibt keine Schrift bei Pixelgröße " +
                             metricsNumber(metrics.pixelSize));
            metrics.setPicture(*character, picture);
        } else if (fields[0] == "paar" && fields.size() == 4) {
            if (!heightGiven)
                return wrong("vor Pixelgröße und Höhe");
            const std::optional<char> first = characterOf(fields[1]);
            const std::optional<char> second = characterOf(fields[2]);
            const std::optional<double> value = numberOf(fields[3]);
            if (!first || !second || !value)
                return wrong("unlesbares Paar");
            if (std::abs(*value) > reach())
                return wrong(outOfReach(fields[3]));
            metrics.setKerning(*first, *second, *value);
        } else if (fields[0] == "ausgelassen" && fields.size() == 3) {
            const std::optional<char> character = characterOf(fields[1]);
            std::optional<UnheldPicture::Reason> reason;
            for (const auto candidate :
                 {UnheldPicture::Reason::forbiddenName, UnheldPicture::Reason::caseTaken}) {
                if (fields[2] == unheldWord(candidate))
                    reason = candidate;
            }
            if (!character || !reason)
                return wrong("unlesbares ausgelassenes Zeichen");
            metrics.setUnheld(*character, reason);
        } else {
            // A known word with the wrong number of fields ends here too, as "zeichen A 5" does.
            // An entry of a new kind therefore makes this reader refuse the whole file.
            return wrong("unbekannter Eintrag");
        }
    }
    // What follows concerns the whole file, so no line is to be quoted.
    line = {};
    if (lineNumber == 0)
        return wrong("die Datei ist leer");
    // A missing baseline is not refused; it keeps the value FolderMetrics starts with.
    if (!sized || !heightGiven)
        return wrong("Pixelgröße oder Höhe fehlt");
    return {metrics, {}};
}

PictureFormat readPictureFormat(const std::string &path)
{
    const std::string head = platform::readRegularFileHead(path, metricsHeadSize);
    // An empty head counts as gif and no error is reported; readMetricsFile is the one that tells
    // why a file cannot be read.
    return head.empty() ? PictureFormat::gif : pictureFormatOf(head);
}

MetricsFileReading readMetricsFile(const std::string &path)
{
    MetricsFileReading reading;
    // Refused is the starting point, so the branches below need only add their reason; missing and
    // read replace it.
    reading.outcome = MetricsFileReading::Outcome::refused;
    platform::FileReading file =
        platform::readRegularFile(path, std::size_t(MetricsLimits::largestFile));
    switch (file.outcome) {
    case platform::FileReading::Outcome::read:
        break;
    case platform::FileReading::Outcome::missing:
        reading.outcome = MetricsFileReading::Outcome::missing;
        return reading;
    case platform::FileReading::Outcome::link:
        reading.problem = "die Datei ist eine symbolische Verknüpfung, und Satzdaten liest Ruvo "
                          "nur aus einer Datei des Ordners selbst";
        return reading;
    case platform::FileReading::Outcome::folder:
        reading.problem = "die Datei ist ein Ordner";
        return reading;
    case platform::FileReading::Outcome::notRegular:
        reading.problem =
            "die Datei ist ein Gerät oder eine benannte Pipe, keine gewöhnliche Datei";
        return reading;
    case platform::FileReading::Outcome::tooLarge:
        // Shifting by 20 bits turns bytes into MiB.
        reading.problem = "die Datei ist größer als die " +
                          std::to_string(MetricsLimits::largestFile >> 20) +
                          " MiB, die Satzdaten höchstens haben";
        return reading;
    case platform::FileReading::Outcome::failed:
        // The outcome stays refused here, with an error in place of a text; characterfolder.cpp
        // tells an unreadable file from a refused one by that error.
        reading.error = file.error;
        return reading;
    }
    MetricsReading parsed = parseMetrics(file.bytes);
    if (!parsed.metrics) {
        reading.problem = std::move(parsed.problem);
        return reading;
    }
    // Set only once the content has been parsed, so that `read` always comes with metrics.
    reading.outcome = MetricsFileReading::Outcome::read;
    reading.metrics = std::move(parsed.metrics);
    return reading;
}
