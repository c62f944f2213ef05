// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/accessibility.h"

#include "toolkit/tedit.h"
#include "toolkit/textreach.h"
#include "toolkit/tmemo.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

using textreach::neighbourhood;

// Longer texts answer for their value with their beginning; the text interface reaches
// the whole.
constexpr qsizetype wholeValueLength = 1024 * 1024;

// These items can be found from the text close to an offset, so a stretch is enough for them.
// Lines, paragraphs and the whole text may reach further and are handled apart.
bool isTextItem(QAccessible::TextBoundaryType type)
{
    return type == QAccessible::CharBoundary || type == QAccessible::WordBoundary ||
           type == QAccessible::SentenceBoundary;
}

// A stretch of a field's text, so that Qt's own rule for the text items before, at and
// after an offset runs on the stretch instead of on the whole text.
class Stretch : public QAccessibleTextInterface
{
public:
    // The start is where the stretch begins in the field's text; it converts offsets between the
    // two.
    Stretch(QString text, qsizetype start) : m_text(std::move(text)), m_start(start) {}

    enum class Item
    {
        Before,
        At,
        After,
    };

    // Takes and returns offsets of the field's text, and works in those of the stretch between.
    // With a start of 100, offset 107 is looked up at 7, and an item found at [5, 9) is told as
    // [105, 109).
    QString item(Item item, qsizetype offset, QAccessible::TextBoundaryType type, int *startOffset,
                 int *endOffset) const
    {
        const int local = int(offset - m_start);
        QString found;
        switch (item) {
        case Item::Before:
            // Named with its class to reach Qt's own rule, which reads the text through the
            // virtual text() and characterCount() of this class and so sees nothing but the
            // stretch.
            found = QAccessibleTextInterface::textBeforeOffset(local, type, startOffset, endOffset);
            break;
        case Item::At:
            found =
                isTextItem(type)
                    ? itemAt(local, type, startOffset, endOffset)
                    : QAccessibleTextInterface::textAtOffset(local, type, startOffset, endOffset);
            break;
        case Item::After:
            found = QAccessibleTextInterface::textAfterOffset(local, type, startOffset, endOffset);
            break;
        }
        // A negative offset means that nothing was found. Shifting it would turn -1 into a
        // plausible position, so it is passed on as it is.
        if (*startOffset >= 0)
            *startOffset += int(m_start);
        if (*endOffset >= 0)
            *endOffset += int(m_start);
        return found;
    }

    // Together with characterCount() this is what Qt's rule works on. The overrides after them
    // mostly give neutral answers, needed because the interface declares them pure virtual.
    QString text(int startOffset, int endOffset) const override
    {
        return m_text.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(m_text.size()); }

    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    // The stretch knows no caret, so an offset of -2, which stands for the caret, must be resolved
    // before it gets here.
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }

private:
    // Qt's rule for the item at an offset, which in Qt never ends where the item's start
    // falls before the text or at its end.
    QString itemAt(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                   int *endOffset) const
    {
        const int length = int(m_text.size());
        *startOffset = *endOffset = -1;
        // Words and sentences may be asked for at the very end, where the search goes back to the
        // last item; a character has nothing to offer there. The offsets stay -1 in these cases,
        // which tells the caller that there is no item.
        if (length == 0 || offset < 0 || offset > length ||
            (offset == length && type == QAccessible::CharBoundary))
            return QString();
        QTextBoundaryFinder finder(type == QAccessible::CharBoundary ? QTextBoundaryFinder::Grapheme
                                   : type == QAccessible::WordBoundary
                                       ? QTextBoundaryFinder::Word
                                       : QTextBoundaryFinder::Sentence,
                                   m_text);
        // A boundary counts only where an item starts or ends. The finder also stops at places
        // that are neither, such as between two punctuation marks in a row, and those must not cut
        // the run in two.
        const auto atItem = [&finder] {
            return finder.boundaryReasons() &
                   (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem);
        };
        finder.setPosition(offset);
        // The offset itself is tested before the first move, so an offset on an item's start stays
        // there. Reaching 0 ends the search without a test, since the text's start always begins
        // an item.
        do {
            if (atItem())
                break;
        } while (finder.toPreviousBoundary() > 0);
        // The finder stands at -1 once no boundary is left before it; the item then starts with
        // the text.
        const int start = std::max(int(finder.position()), 0);
        // An offset at the end that already is a boundary has no item behind it. In "ab" offset 2
        // ends the word, so the answer is empty with both offsets at -1.
        if (start >= length)
            return QString();
        finder.setPosition(start);
        // Goes on to the next limit of an item or to the end of the text. In "ab cd" offset 4 goes
        // back to 3 and on to 5, giving "cd"; offset 2 is itself a limit and gives the blank at
        // [2, 3).
        for (;;) {
            const qsizetype next = finder.toNextBoundary();
            if (next < 0 || next >= length || atItem())
                break;
        }
        *startOffset = start;
        *endOffset = finder.position() < 0 ? length : int(finder.position());
        return m_text.mid(*startOffset, *endOffset - *startOffset);
    }

    QString m_text;
    qsizetype m_start;
};

} // namespace

// What both fields are to a screen reader: an editable text, read and changed through
// the text interfaces.
class FieldAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface
{
public:
    explicit FieldAccessible(QWidget *field) : QAccessibleWidget(field, QAccessible::EditableText)
    {
    }

    // The caller turns the void pointer back into the interface it asked for. With several bases
    // each lies at its own address, so the cast to the very base has to come first; a plain `this`
    // would point to the wrong part of the object.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
};

// As Qt's line edit answers, for a text that holds no line break.
class TEditAccessible : public FieldAccessible
{
public:
    explicit TEditAccessible(TEdit *edit) : FieldAccessible(edit) {}

    // The cast holds because fieldInterface() makes this object only for a widget whose class is,
    // or derives from, TEdit.
    TEdit *edit() const { return static_cast<TEdit *>(widget()); }
    accessibility::TextField *field() const { return edit(); }

    // An empty field falls through to the widget's general answer, as do the other kinds of text,
    // such as name and description.
    QString text(QAccessible::Text type) const override
    {
        QString text = type == QAccessible::Value ? edit()->text() : QString();
        if (text.isEmpty())
            text = QAccessibleWidget::text(type);
        return text;
    }

    // Through the field's own rule: what code page 1252 lacks becomes "?".
    void setText(QAccessible::Text type, const QString &text) override
    {
        if (type == QAccessible::Value)
            edit()->setText(text);
        else
            QAccessibleWidget::setText(type, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.selectableText = true;
        return state;
    }

    // There is at most one selection, with index 0; another index is answered with an empty range
    // at 0.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0)
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = *startOffset + edit()->selectionLength();
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    // With room for one selection only, adding one replaces the one before.
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // The edit takes a start and a length where the interface gives two ends, hence the
        // difference.
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    // A range given backwards is empty here, whereas the pane puts its ends in order.
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset)
            return QString();
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(edit()->text().size()); }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                             int *endOffset) const override
    {
        return item(Stretch::Item::Before, offset, type, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                         int *endOffset) const override
    {
        return item(Stretch::Item::At, offset, type, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                            int *endOffset) const override
    {
        return item(Stretch::Item::After, offset, type, startOffset, endOffset);
    }

    QRect characterRect(int offset) const override { return field()->characterRect(offset); }
    int offsetAtPoint(const QPoint &point) const override { return int(field()->offsetAt(point)); }
    // The caret visits the end first and the start last, so the start has the final say over what
    // is in view. The caret stays there.
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }

    // As Qt's line edit: the changed text is set as a whole, through the field's rule.
    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    // The offsets refer to the text before the change: replacing [2, 4) of "abcdef" by "X" sets
    // "abXef". Inserting is the case of an empty range, deleting that of an empty text, so both go
    // through here.
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        QString changed = edit()->text();
        changed.replace(startOffset, endOffset - startOffset, text);
        edit()->setText(changed);
    }

private:
    // Characters, words and sentences from the stretch around the offset; lines from the
    // whole text, which is one line and shared, not copied.
    QString item(Stretch::Item item, int offset, QAccessible::TextBoundaryType type,
                 int *startOffset, int *endOffset) const
    {
        const QString text = edit()->text();
        // The special offsets, -2 for the caret and -1 for the end, are resolved against the whole
        // text. The stretch would take them for its own caret and its own end.
        if (offset == -2)
            offset = edit()->cursorPosition();
        else if (offset == -1)
            offset = int(text.size());
        // An offset outside the text also goes on with the whole text and a start of 0, so that it
        // arrives unshifted and is turned down there.
        if (!isTextItem(type) || offset < 0 || offset > text.size())
            return Stretch(text, 0).item(item, offset, type, startOffset, endOffset);
        // The stretch reaches equally far to both sides and is cut at the text's ends. Were the
        // neighbourhood 100, offset 500 of 1000 would give [400, 600) and offset 30 would give [0,
        // 130). An item that reaches beyond the stretch is told only as far as the stretch goes.
        const qsizetype from = std::max<qsizetype>(offset - neighbourhood, 0);
        const qsizetype to = std::min(offset + neighbourhood, text.size());
        return Stretch(text.mid(from, to - from), from)
            .item(item, offset, type, startOffset, endOffset);
    }
};

// As Qt's plain text edit answers, from the pane's own text and lines.
class TMemoAccessible : public FieldAccessible
{
public:
    explicit TMemoAccessible(TMemo *memo) : FieldAccessible(memo) {}

    TMemo *memo() const { return static_cast<TMemo *>(widget()); }
    accessibility::WrappedTextField *field() const { return memo(); }

    QString text(QAccessible::Text type) const override
    {
        if (type != QAccessible::Value)
            return QAccessibleWidget::text(type);
        // As the plain text of Qt's document: separators as line breaks, no hard blanks.
        QString value = field()->heldText().mid(0, std::min(memo()->length(), wholeValueLength));
        // Changes the copy just taken, never the pane's text. One character stands for one, so
        // offsets into the value match those of the text interface.
        for (QChar &c : value) {
            if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                c = u'\n';
            else if (c == QChar::Nbsp)
                c = u' ';
        }
        return value;
    }
    void setText(QAccessible::Text type, const QString &text) override
    {
        if (type == QAccessible::Value)
            memo()->setPlainText(text);
        else
            QAccessibleWidget::setText(type, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectableText = true;
        state.multiLine = true;
        state.editable = true;
        return state;
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // Without a selection both ends remain 0, rather than both being at the caret.
        if (selectionIndex != 0 || !memo()->hasSelectedText())
            return;
        *startOffset = int(memo()->selectionStart());
        *endOffset = int(memo()->selectionEnd());
    }
    int selectionCount() const override { return memo()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        // Placing the caret where it already stands drops the selection and leaves the position as
        // it was.
        if (selectionIndex == 0)
            memo()->setCursorPosition(memo()->cursorPosition());
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            memo()->setSelection(startOffset, endOffset);
    }
    int cursorPosition() const override { return int(memo()->cursorPosition()); }
    void setCursorPosition(int position) override { memo()->setCursorPosition(position); }

    QString text(int startOffset, int endOffset) const override
    {
        // Ends out of order or beyond the text are put right first, so the copy below gets a valid
        // range.
        const auto [from, to] = range(startOffset, endOffset);
        return field()->heldText().mid(from, to - from);
    }
    int characterCount() const override { return int(memo()->length()); }

    // An offset out of the text stands for the caret, as Qt's text cursor stays where it is.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                             int *endOffset) const override
    {
        const qsizetype position = resolved(offset);
        // The character just before the current item belongs to the item before. With the
        // paragraphs "ab" and "cd", offset 4 lies in [3, 5), so position 2 is looked up and gives
        // [0, 2).
        const qsizetype before = itemAt(position, type).first - 1;
        // With nothing before, the first item itself is the answer instead of an empty one.
        return answer(itemAt(before >= 0 ? before : position, type), startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                         int *endOffset) const override
    {
        return answer(itemAt(resolved(offset), type), startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                            int *endOffset) const override
    {
        // The inner call finds where the current item ends, the outer one the item at that place.
        // For characters in "abc", offset 0 gives [0, 1) and then [1, 2), the "b".
        return answer(itemAt(itemAt(resolved(offset), type).second, type), startOffset, endOffset);
    }

    QRect characterRect(int offset) const override { return field()->characterRect(offset); }
    int offsetAtPoint(const QPoint &point) const override { return int(field()->offsetAt(point)); }
    void scrollToSubstring(int, int) override {}

    // One format for the whole text, told over the paragraph as Qt tells a paragraph's.
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        const TextStore &text = field()->heldText();
        const qsizetype length = text.size();
        // Here -1 is the end and -2 the caret, unlike in resolved(), which takes both for the
        // caret. Other offsets outside the text are not replaced but answered with nothing.
        const qsizetype at = offset == -1   ? length
                             : offset == -2 ? memo()->cursorPosition()
                                            : offset;
        *startOffset = *endOffset = -1;
        if (length == 0 || at < 0 || at > length)
            return QString();
        // A line break, and an empty paragraph, make a run of their own.
        const auto [start, end] = paragraphAt(at);
        // The end of the text still belongs to the characters before it, if its paragraph has
        // some. In "ab" and "cd" on two lines, offset 1 gives [0, 2), offset 2 is the break with
        // [2, 3), and offset 5 gives [3, 5).
        const bool lastCharacters = at == length && start < end;
        *startOffset = int(at == end && !lastCharacters ? at : start);
        *endOffset = int(at == end && !lastCharacters ? at + 1 : end);

        const QFont font = memo()->font();
        QString family = font.families().value(0);
        // These characters have a meaning in the attribute string, so a family name must carry
        // them escaped. The backslash has to come first: later it would double the backslashes put
        // in for the others.
        for (const QChar special : {u'\\', u':', u',', u'=', u';', u'"'})
            family.replace(special, QString(u'\\') + special);
        QString result;
        // Writes one "key:value;" pair; the pairs simply follow one another in the result.
        const auto add = [&result](const char *key, const QString &value) {
            result += QLatin1String(key) + u':' + value + u';';
        };
        if (!family.isEmpty())
            add("font-family", u'"' + family + u'"');
        if (const int size = int(font.pointSize()))
            add("font-size", QStringLiteral("%1pt").arg(size));
        // There are only two answers, so a weight between normal and bold, such as QFont::Medium,
        // counts as bold.
        add("font-weight",
            font.weight() > QFont::Normal ? QStringLiteral("bold") : QStringLiteral("normal"));
        add("font-style", font.style() == QFont::StyleItalic    ? QStringLiteral("italic")
                          : font.style() == QFont::StyleOblique ? QStringLiteral("oblique")
                                                                : QStringLiteral("normal"));
        add("text-position", QStringLiteral("baseline"));
        add("text-align", QStringLiteral("left"));
        return result;
    }

    // Only the range is handed to the pane's replace(), where the line edit sets its whole text
    // anew.
    void deleteText(int startOffset, int endOffset) override
    {
        const auto [from, to] = range(startOffset, endOffset);
        memo()->replace(from, to, QString());
    }
    void insertText(int offset, const QString &text) override
    {
        // Clamps the place of insertion: an offset behind the end appends, a negative one inserts
        // at the start and not at the caret.
        const auto [from, to] = range(offset, offset);
        memo()->replace(from, to, text);
    }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        const auto [from, to] = range(startOffset, endOffset);
        memo()->replace(from, to, text);
    }

private:
    // Both ends of the text count as inside, so an offset equal to the length stays where it is.
    qsizetype resolved(qsizetype offset) const
    {
        return offset < 0 || offset > memo()->length() ? memo()->cursorPosition() : offset;
    }

    // Each end is held within the text before the two are ordered, so the result is always a valid
    // range with its smaller end first. For a length of 10, the ends 12 and 4 give [4, 10).
    std::pair<qsizetype, qsizetype> range(qsizetype start, qsizetype end) const
    {
        const qsizetype length = memo()->length();
        start = std::clamp<qsizetype>(start, 0, length);
        end = std::clamp<qsizetype>(end, 0, length);
        return {std::min(start, end), std::max(start, end)};
    }

    // Text and offsets come from the same pair, so they cannot disagree. The end is exclusive.
    QString answer(std::pair<qsizetype, qsizetype> item, int *startOffset, int *endOffset) const
    {
        *startOffset = int(item.first);
        *endOffset = int(item.second);
        return field()->heldText().mid(item.first, item.second - item.first);
    }

    // The end lies before the line break, so a position on the break belongs to the paragraph it
    // closes.
    std::pair<qsizetype, qsizetype> paragraphAt(qsizetype position) const
    {
        const TextStore &text = field()->heldText();
        return {text.paragraphStart(position), text.paragraphEnd(position)};
    }

    // The item as Qt's text cursor moves over it: to the next character, the start and end
    // of the word, the line as shown, the paragraph.
    std::pair<qsizetype, qsizetype> itemAt(qsizetype offset,
                                           QAccessible::TextBoundaryType type) const
    {
        accessibility::WrappedTextField *pane = field();
        const qsizetype length = memo()->length();
        // Holds the position within the text, so that a neighbour found by the callers just
        // outside it still gives a valid item.
        const qsizetype position = std::clamp<qsizetype>(offset, 0, length);
        switch (type) {
        case QAccessible::CharBoundary:
            return {position, pane->nextCharacter(position)};
        case QAccessible::WordBoundary:
            return pane->wordAt(position);
        case QAccessible::SentenceBoundary: {
            const auto [start, end] = paragraphAt(position);
            // A sentence never crosses its paragraph, and in a long paragraph only the
            // neighbourhood is copied and searched. The finder then counts from the start of this
            // piece, so its answers need `from` added.
            const qsizetype from = std::max(start, position - neighbourhood);
            const qsizetype to = std::min(end, position + neighbourhood);
            QTextBoundaryFinder sentences(QTextBoundaryFinder::Sentence,
                                          pane->heldText().mid(from, to - from));
            sentences.setPosition(int(position - from));
            qsizetype first = position;
            // At a sentence's start the position already is the first one; going back from there
            // would give the sentence before. In "Hi. Yes." offset 5 goes back to 4, while offset
            // 4 stays.
            if (!(sentences.boundaryReasons() & QTextBoundaryFinder::StartOfItem)) {
                const qsizetype previous = sentences.toPreviousBoundary();
                first = previous >= 0 ? from + previous : from;
            }
            // Searches on from where the finder now stands, the sentence's start. In the example
            // that is from 4 to 8. With no boundary left, the sentence is told up to the end of
            // the piece.
            const qsizetype next = sentences.toNextBoundary();
            return {first, next >= 0 ? from + next : to};
        }
        case QAccessible::LineBoundary: {
            // Far down a long paragraph, where its lines are not yet found, the stretch
            // around the offset stands for the line.
            if (const auto line = pane->shownLineSpan(position))
                return *line;
            const auto [start, end] = paragraphAt(position);
            return {std::max(start, position - neighbourhood),
                    std::min(end, position + neighbourhood)};
        }
        case QAccessible::ParagraphBoundary:
            return paragraphAt(position);
        // Without a boundary the item is the whole text, whatever the offset.
        case QAccessible::NoBoundary:
            return {0, length};
        }
        // Reached only by a value that is none of the cases above; the answer is an empty item at
        // the position.
        return {position, position};
    }
};

namespace {

// Qt asks with the name of the object's class and then with those of its base classes, so a class
// derived from TEdit or TMemo is served as well. The name is what makes the casts valid. A null
// answer leaves the object to Qt's other factories.
QAccessibleInterface *fieldInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("TEdit"))
        return new TEditAccessible(static_cast<TEdit *>(object));
    if (className == QLatin1String("TMemo"))
        return new TMemoAccessible(static_cast<TMemo *>(object));
    return nullptr;
}

// One listener for the whole program, null while there is none.
accessibility::Listener ownListener = nullptr;

// Takes an rvalue so that events can be built in the call itself. Such an event is gone
// afterwards, so the listener must copy what it wants to keep and not hold on to the pointer.
void send(QAccessibleEvent &&event)
{
    // The program's own listener is told whether or not a screen reader is active, and before Qt
    // is.
    if (ownListener)
        ownListener(&event);
    if (QAccessible::isActive())
        QAccessible::updateAccessibility(&event);
}

} // namespace

namespace accessibility {

// May be called repeatedly: the static is initialized once, so the factory is installed once and
// Qt does not ask it twice for the same object.
void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(fieldInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

// Takes the place of the listener before; null ends the listening.
void setListener(Listener listener)
{
    ownListener = listener;
}

// True exactly when send() would pass an event on to someone, so a caller can ask first and spare
// itself the work of preparing the texts.
bool listening()
{
    return ownListener || QAccessible::isActive();
}

// Chooses the event by what is empty: removing "b" alone is a removal, "b" giving way to "x" an
// update. With both empty, an insertion of nothing is sent.
void textChanged(QObject *field, qsizetype position, QStringView removed, QStringView inserted)
{
    if (removed.isEmpty())
        send(QAccessibleTextInsertEvent(field, int(position), inserted.toString()));
    else if (inserted.isEmpty())
        send(QAccessibleTextRemoveEvent(field, int(position), removed.toString()));
    else
        send(QAccessibleTextUpdateEvent(field, int(position), removed.toString(),
                                        inserted.toString()));
}

// For a caller that knows only how much went, not what. Blanks stand in for the removed text, at
// most toldLength of them, so that a huge removal does not build a huge string. A removed length
// of 0 comes out as a plain insertion.
void textReplaced(QObject *field, qsizetype position, qsizetype removedLength, QStringView inserted)
{
    textChanged(field, position, QString(std::min(removedLength, toldLength), u' '), inserted);
}

void cursorMoved(QObject *field, qsizetype position)
{
    send(QAccessibleTextCursorEvent(field, int(position)));
}

void selectionChanged(QObject *field, qsizetype start, qsizetype end, qsizetype cursor)
{
    QAccessibleTextSelectionEvent event(field, int(start), int(end));
    // The event by itself puts the cursor at the end of the selection. In one made backwards the
    // caret stands at the start, so it is set explicitly.
    event.setCursorPosition(int(cursor));
    send(std::move(event));
}

} // namespace accessibility
