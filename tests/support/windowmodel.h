// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a person expects of the window, written apart from the program so that a test can
// hold the two against each other: which characters an input line keeps, the HTML line of
// three texts, the pane's fixed messages, and the modes' effect on what is shown.

#include "expectations.h"
#include "glyphrule.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <iterator>

namespace windowmodel {

// Code page 1252 holds ASCII, U+00A0 to U+00FF, and these in its row 0x80 to 0x9F.
inline constexpr char16_t row80[] = {
    u'\u20AC', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u017D', u'\u2018',
    u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014', u'\u02DC',
    u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u017E', u'\u0178',
};

inline bool inCodePage(char32_t codePoint)
{
    return codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF) ||
           std::find(std::begin(row80), std::end(row80), codePoint) != std::end(row80);
}

// The text an input line takes from what is typed, pasted or committed into it: one
// blank for each line break, since the field has one line, and "?" for each character
// outside the code page, a character beyond U+FFFF included.
inline QString inputLineText(QStringView inserted)
{
    QString result;
    for (qsizetype i = 0; i < inserted.size(); ++i) {
        const QChar c = inserted[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < inserted.size() && inserted[i + 1] == u'\n')
                ++i;
            result += u' ';
        } else if (c.isHighSurrogate() && i + 1 < inserted.size() &&
                   inserted[i + 1].isLowSurrogate()) {
            result += u'?';
            ++i;
        } else {
            result += inCodePage(c.unicode()) && !c.isSurrogate() ? c : QChar(u'?');
        }
    }
    return result;
}

// The text the pane takes: its own line breaks for every kind the clipboard may bring.
inline QString paneText(QStringView inserted)
{
    QString result = inserted.toString();
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\r', u'\n');
    result.replace(QChar::ParagraphSeparator, u'\n');
    return result;
}

// The glyph name of a character that an input line can hold: the code page's bytes are
// U+0000 to U+00FF but for the row 0x80, whose characters all name themselves.
inline QString glyphName(QChar c)
{
    if (c.unicode() > 0xFF)
        return QString(c);
    return QString::fromLatin1(referenceGlyphName(char(c.unicode())));
}

// The HTML line as the pane shows it, for texts that an input line can hold.
inline QString htmlLine(const QString &folder, const QString &link, const QString &text)
{
    const QString ending =
        folder.isEmpty() ? QStringLiteral(".gif\">") : QStringLiteral(".gif\" border =\"0\">");
    const QString head = QStringLiteral("<img src=\"") + folder +
                         (folder.isEmpty() ? QString() : QStringLiteral("/"));
    QString line = QStringLiteral("<p>");
    if (!link.isEmpty())
        line += QStringLiteral("<a href=") + link + u'>';
    for (QChar c : text)
        line += head + glyphName(c) + ending;
    if (!link.isEmpty())
        line += QStringLiteral("</a>");
    return line;
}

// Its length, without building it.
inline qsizetype htmlLineLength(const QString &folder, const QString &link, const QString &text)
{
    const qsizetype tag = 10 + folder.size() + (folder.isEmpty() ? 6 : 19);
    qsizetype length = 3 + (link.isEmpty() ? 0 : 13 + link.size());
    for (QChar c : text)
        length += tag + glyphName(c).size();
    return length;
}

inline const QStringList inputLines = {"Edit1", "Edit2", "Edit3"};

// The operating mode with what the commands show and write.
class Window
{
public:
    enum class Mode
    {
        Empty,
        Hand,
        Automat,
    };

    Window(const QString &text, const QString &link, const QString &folder, const QString &pane)
        : m_lines{text, link, folder}, m_pane(pane)
    {
    }

    Mode mode() const { return m_mode; }
    const QString &pane() const { return m_pane; }
    QString &pane() { return m_pane; }
    const QString &line(const QString &name) const { return m_lines[indexOf(name)]; }
    QString &line(const QString &name) { return m_lines[indexOf(name)]; }

    bool isVisible(const QString &control) const
    {
        if (control == "BitBtn3")
            return m_mode == Mode::Automat;
        if (control == "BitBtn4")
            return m_mode != Mode::Automat;
        if (inputLines.contains(control))
            return m_mode != Mode::Automat;
        if (control == "Memo3")
            return m_mode != Mode::Automat || m_writtenInAutomat;
        return true;
    }

    // The pane's content after a press of the main switch, for a guard against huge lines.
    qsizetype nextLineLength() const
    {
        return m_mode == Mode::Automat ? expected::notice.size()
                                       : htmlLineLength(m_lines[2], m_lines[1], m_lines[0]);
    }

    void click(const QString &button)
    {
        if (button == "BitBtn1") {
            if (m_mode == Mode::Empty)
                m_mode = Mode::Hand;
            write(m_mode == Mode::Automat ? expected::notice
                                          : htmlLine(m_lines[2], m_lines[1], m_lines[0]));
        } else if (button == "BitBtn2") {
            write(expected::instructions);
        } else if (button == "BitBtn3") {
            m_mode = Mode::Hand;
        } else if (button == "BitBtn4") {
            m_mode = Mode::Automat;
            m_writtenInAutomat = false;
        }
    }

private:
    static qsizetype indexOf(const QString &name) { return inputLines.indexOf(name); }

    void write(const QString &message)
    {
        m_pane = message;
        m_writtenInAutomat = true;
    }

    Mode m_mode = Mode::Empty;
    bool m_writtenInAutomat = false;
    QString m_lines[3]; // Edit1, Edit2, Edit3
    QString m_pane;
};

} // namespace windowmodel
