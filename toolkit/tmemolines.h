// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>

#include <optional>
#include <string>
#include <string_view>

// The lines of a memo as it shows them: a line ends at a line break or where the text
// wraps. A line is read and replaced in code page 1252.
class TMemoLines
{
public:
    // What the lines ask of their memo.
    class Memo
    {
    public:
        // Line `index` as shown, at most as long as a line is read; an index beyond the
        // last line throws std::out_of_range.
        virtual std::string lineText(int index) = 0;
        virtual void replaceLine(int index, std::string_view text) = 0;
        // Into the empty memo, without a copy.
        virtual void takeOver(std::string &&text) = 0;
        virtual bool isEmpty() const = 0;
        virtual void forgetHistory() = 0;

    protected:
        ~Memo() = default;
    };

    class Line
    {
    public:
        operator std::string() const;
        // Changes only the characters whose code page 1252 form differs, so text in any
        // script stays exactly as it was wherever the new line keeps it.
        Line &operator=(std::string_view text);
        // An empty memo takes the text over as it is, without a copy.
        Line &operator=(std::string &&text);
        Line &operator=(const char *text) { return *this = std::string_view(text); }
        Line &operator=(const Line &other) { return *this = std::string(other); }

    private:
        friend class TMemoLines;
        Line(Memo &memo, int index) : m_memo(memo), m_index(index) {}

        Memo &m_memo;
        int m_index;
    };

    explicit TMemoLines(Memo &memo) : m_memo(memo) {}

    // What writing `text` over a line's `old` text changes: [from, to) of the old text
    // gives way to `inserted`. Only the characters whose code page 1252 form differs
    // change; the kept end is matched first, so that a text put in front of the line goes
    // in front even where its last characters equal the line's first ones. None where
    // the line stays as it is.
    struct Change
    {
        qsizetype from;
        qsizetype to;
        std::string_view inserted;
    };
    static std::optional<Change> change(QStringView old, std::string_view text);

    // An index beyond the last line throws std::out_of_range.
    Line operator[](int index) { return Line(m_memo, index); }
    std::string operator[](int index) const { return Line(m_memo, index); }

private:
    Memo &m_memo;
};
