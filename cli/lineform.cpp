// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lineform.h"

#include <charconv>
#include <cmath>

namespace {

constexpr int grid = 64;

void appendNumber(std::string &out, unsigned long value)
{
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

} // namespace

void appendEm(std::string &out, long steps)
{
    // A step is 1 / (64 * 100) em = 0.00015625 em: eight decimals hold it exactly.
    static_assert(grid * emPixels == 6400);
    constexpr unsigned long stepValue = 15625; // in 10^-8 em
    constexpr unsigned long whole = 100'000'000;
    if (steps < 0)
        out += '-';
    const unsigned long value =
        (steps < 0 ? (unsigned long)(-steps) : (unsigned long)steps) * stepValue;
    appendNumber(out, value / whole);
    unsigned long fraction = value % whole;
    if (fraction != 0) {
        std::string decimals(8, '0');
        for (int place = 7; place >= 0; --place, fraction /= 10)
            decimals[std::size_t(place)] = char('0' + fraction % 10);
        out += '.';
        out += decimals.substr(0, decimals.find_last_not_of('0') + 1);
    }
    out += "em";
}

std::string wordRowOpening(int blankWidth)
{
    std::string opening = "<span style=\"word-spacing:";
    appendNumber(opening, unsigned(blankWidth));
    opening += "px\">";
    return opening;
}

std::string fittedRowOpening(long widestSteps, int blankWidth)
{
    // The widest group fits the paragraph's width at emPixels * width / widest; half a
    // pixel more keeps the browser's rounding of the sizes inside it.
    const double widest = std::max(1.0, double(widestSteps) / grid + 0.5);
    const double share = std::floor(emPixels * 100.0 / widest * 10000) / 10000;
    char digits[32];
    const auto [end, error] =
        std::to_chars(digits, digits + sizeof digits, share, std::chars_format::fixed, 4);
    std::string opening = "<span style=\"font-size:min(calc(var(--ruvo-massstab,1)*";
    appendNumber(opening, emPixels);
    opening += "px),";
    opening.append(digits, end);
    // Without a line height of its own the row's font size would make the line taller.
    opening += "cqw);line-height:0;word-spacing:";
    appendEm(opening, long(blankWidth) * grid);
    opening += "\">";
    return opening;
}
