// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// A multi-line field's text. While every character is in code page 1252 it is held one
// byte per character, so that a composed line of hundreds of megabytes lives in memory
// once, as it was composed; the first character outside the code page turns the whole
// text into UTF-16, so that what a person types or pastes stays exactly as given.
// Positions are UTF-16 indices in both forms: each character of the code page is one
// UTF-16 unit. Paragraphs are separated by '\n'.
class TextStore
{
public:
    enum class Form
    {
        // One byte per character while the code page holds the text.
        Compact,
        // Always UTF-16, so that the whole text is handed out as a QString without a copy.
        Utf16,
    };

    explicit TextStore(Form form = Form::Compact)
        : m_alwaysWide(form == Form::Utf16), m_wide(m_alwaysWide)
    {
    }

    // A stretch of text taken out, in the form the store had then.
    struct Piece
    {
        bool wide = false;
        std::string bytes;
        QString text;

        qsizetype size() const { return wide ? text.size() : qsizetype(bytes.size()); }
        QString toString() const;
    };

    qsizetype size() const { return m_wide ? m_text.size() : qsizetype(m_bytes.size()); }
    bool isEmpty() const { return size() == 0; }
    bool isWide() const { return m_wide; }

    char16_t at(qsizetype position) const;
    QString mid(qsizetype position, qsizetype length) const;
    QString toString() const { return mid(0, size()); }
    Piece piece(qsizetype position, qsizetype length) const;

    // The first line break in [from, to), or -1.
    qsizetype nextBreak(qsizetype from, qsizetype to) const;
    // The start of the paragraph that holds `position`: one after the last line break
    // before it, looked for back to `limit`, a paragraph start known to the caller. Costs
    // the distance to that break.
    qsizetype paragraphStart(qsizetype position, qsizetype limit = 0) const;
    // The end of the paragraph that holds `position`, before its line break, looked for up
    // to `limit`, which stands for the end where no break comes before it; -1 is the text's
    // end.
    qsizetype paragraphEnd(qsizetype position, qsizetype limit = -1) const;
    // Where a Backspace at `position` starts: one UTF-16 unit back, or both of a pair, as
    // Qt's editors delete.
    qsizetype backspaceFrom(qsizetype position) const;

    // Takes the bytes over without copying them.
    void assign(std::string &&bytes);
    void assign(QStringView text);
    // Shared, not copied, where the store holds UTF-16.
    void assign(const QString &text);
    void clear();

    void replace(qsizetype position, qsizetype length, std::string_view bytes);
    void replace(qsizetype position, qsizetype length, QStringView text);
    void replace(qsizetype position, qsizetype length, const QString &text);
    void replace(qsizetype position, qsizetype length, const Piece &piece);

private:
    void widen();
    void replaceBytes(std::size_t position, std::size_t length, std::string_view bytes);

    bool m_alwaysWide = false;
    bool m_wide = false;
    std::string m_bytes;
    QString m_text;
};
