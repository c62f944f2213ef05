#include "tmemo.h"

#include "codepage.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

#include <stdexcept>
#include <vector>

namespace {

constexpr char lineBreak = '\n';

// Where each character of a text starts, in UTF-16 units, with the text's end last: a
// character is a code point, the unit of code page 1252's conversion.
std::vector<int> characterStarts(const QString &text)
{
    std::vector<int> starts;
    for (int i = 0; i < text.size(); ++i) {
        starts.push_back(i);
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    starts.push_back(int(text.size()));
    return starts;
}

} // namespace

TMemoLines::Line::operator std::string() const
{
    return codepage::fromUnicode(m_memo.shownText(m_memo.shownLine(m_index)));
}

TMemoLines::Line &TMemoLines::Line::operator=(std::string_view text)
{
    m_memo.replaceLine(m_index, text);
    return *this;
}

TMemo::TMemo(QWidget *parent) : TCustomEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Like the edit controls of the toolkit's home platform, a word wider than the pane
    // is broken anywhere rather than scrolled.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
}

void TMemo::setLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1Char(lineBreak);
    setPlainText(text);
}

void TMemo::Clear()
{
    clear();
}

// Counts the lines as laid out at the pane's width; an empty paragraph is one empty line.
TMemo::ShownLine TMemo::shownLine(int index) const
{
    const auto *layout = qobject_cast<QPlainTextDocumentLayout *>(document()->documentLayout());
    for (QTextBlock block = document()->firstBlock(); block.isValid() && index >= 0;
         block = block.next()) {
        if (layout)
            layout->ensureBlockLayout(block);
        const QTextLayout *lines = block.layout();
        const int count = lines && lines->lineCount() > 0 ? lines->lineCount() : 1;
        if (index < count) {
            if (!lines || lines->lineCount() == 0)
                return {block.position(), int(block.length()) - 1};
            const QTextLine line = lines->lineAt(index);
            return {block.position() + line.textStart(), line.textLength()};
        }
        index -= count;
    }
    throw std::out_of_range("Zeilenindex außerhalb des Bereichs");
}

QString TMemo::shownText(ShownLine line) const
{
    const QTextBlock block = document()->findBlock(line.position);
    return block.text().mid(line.position - block.position(), line.length);
}

void TMemo::replaceLine(int index, std::string_view text)
{
    const ShownLine line = shownLine(index);
    const QString old = shownText(line);
    const std::string oldBytes = codepage::fromUnicode(old);
    const std::vector<int> starts = characterStarts(old);

    // The kept end is matched first, so that a text put in front of the line goes in front
    // even where its last characters equal the line's first ones.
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

    const int from = line.position + starts[prefix];
    const int to = line.position + starts[oldCount - suffix];
    const QString inserted = codepage::toUnicode(text.substr(prefix, newCount - suffix - prefix));
    if (from == to && inserted.isEmpty())
        return;
    QTextCursor edit(document());
    edit.setPosition(from);
    edit.setPosition(to, QTextCursor::KeepAnchor);
    edit.insertText(inserted);
}
