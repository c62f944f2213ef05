// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/tmemolines.h"

#include "codepage/codepage.h"

#include <vector>

namespace {

// Where each character of a text starts, in UTF-16 units, with the text's end last: a
// character is a code point, the unit of code page 1252's conversion.
std::vector<qsizetype> characterStarts(QStringView text)
{
    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i < text.size(); ++i) {
        starts.push_back(i);
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    starts.push_back(text.size());
    return starts;
}

} // namespace

TMemoLines::Line::operator std::string() const
{
    return m_memo.lineText(m_index);
}

// What the program writes is no edit of the user's: as for text set into Qt's editors, the
// history starts anew, so that undo never takes the program's output back.
TMemoLines::Line &TMemoLines::Line::operator=(std::string_view text)
{
    m_memo.replaceLine(m_index, text);
    m_memo.forgetHistory();
    return *this;
}

TMemoLines::Line &TMemoLines::Line::operator=(std::string &&text)
{
    if (m_index == 0 && m_memo.isEmpty())
        m_memo.takeOver(std::move(text));
    else
        m_memo.replaceLine(m_index, text);
    m_memo.forgetHistory();
    return *this;
}

std::optional<TMemoLines::Change> TMemoLines::change(QStringView old, std::string_view text)
{
    const std::string oldBytes = codepage::fromUnicode(old);
    const std::vector<qsizetype> starts = characterStarts(old);

    const std::size_t oldCount = oldBytes.size();
    const std::size_t newCount = text.size();
    std::size_t suffix = 0;
    while (suffix < oldCount && suffix < newCount &&
           oldBytes[oldCount - 1 - suffix] == text[newCount - 1 - suffix])
        ++suffix;
    std::size_t prefix = 0;
    while (prefix < oldCount - suffix && prefix < newCount - suffix &&
           oldBytes[prefix] == text[prefix])
        ++prefix;

    const qsizetype from = starts[prefix];
    const qsizetype to = starts[oldCount - suffix];
    const std::string_view inserted = text.substr(prefix, newCount - suffix - prefix);
    if (from == to && inserted.empty())
        return std::nullopt;
    return Change{from, to, inserted};
}
