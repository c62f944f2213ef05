// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The input line and the output pane as a screen reader sees them: their accessible
// interfaces against those of Qt's line edit and plain text edit set up alike, their
// editing through the fields' own rules, and the events they send as the text, the caret
// and the selection change; and what each control of the window is called.

#include "codepage/codepage.h"
#include "expectations.h"
#include "formtest.h"
#include "plaintextreference.h"
#include "toolkit/accessibility.h"
#include "toolkit/tedit.h"
#include "toolkit/tmemo.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextBoundaryFinder>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The rule the form gives its input lines.
const TEdit::CharacterRule codePageRule{codepage::firstUnrepresentable, codepage::representable};

// What an event of the text interface tells, in one form for all of them.
struct Told
{
    // The kind decides which of the other members mean anything. Those an event does not use keep
    // their defaults, so two events of one kind compare equal without special cases.
    QAccessible::Event type;
    int position = -1; // of the change or the caret
    QString removed;
    QString inserted;
    // Set for selection events alone. A line edit that loses its selection also tells -1..-1, so
    // these defaults are a real answer there, told apart from an unused pair by the type.
    int selectionStart = -1;
    int selectionEnd = -1;

    // Member by member, so whole vectors of events can be compared with ==, which also checks
    // their order and that no extra event came.
    bool operator==(const Told &) const = default;
};

// The builders here and below serve both sides: takeEvent builds what arrived with them, and the
// tests build what they expect, so both fill the members in the same way.
Told inserted(int position, const QString &text)
{
    return {QAccessible::TextInserted, position, QString(), text};
}
Told removed(int position, const QString &text)
{
    return {QAccessible::TextRemoved, position, text, QString()};
}
// For a replacement told as one event: both texts start at the same position, the old one first.
Told updated(int position, const QString &old, const QString &text)
{
    return {QAccessible::TextUpdated, position, old, text};
}
Told caret(int position)
{
    return {QAccessible::TextCaretMoved, position, QString(), QString()};
}
// The caret comes last here, though it is stored in position. It tells which end of the range
// moves: 4..10 with the caret at 4 was selected backward.
Told selection(int start, int end, int cursor)
{
    return {QAccessible::TextSelectionChanged, cursor, QString(), QString(), start, end};
}

// Filled by takeEvent in the order of arrival and emptied by init before each test. A test that
// checks several steps also empties it in between.
std::vector<Told> toldEvents;
// The object whose events are kept. It is compared by address alone. Tests set it after their
// preparations where the events of those are not to be counted.
const QObject *watched = nullptr;

// The listener for the whole run. It copies what the tests compare out of the event and keeps no
// pointer to the event itself.
void takeEvent(QAccessibleEvent *event)
{
    // The form and the fields under test send events for other objects too; without this test
    // those would land in the expected sequences.
    if (event->object() != watched)
        return;
    // The type is what makes the casts below valid: Qt sends each of these types with its own
    // event class.
    switch (event->type()) {
    // The event also carries a caret position, which is not kept here; the caret is checked
    // through its own event.
    case QAccessible::TextInserted: {
        const auto *insert = static_cast<QAccessibleTextInsertEvent *>(event);
        toldEvents.push_back(inserted(insert->changePosition(), insert->textInserted()));
        break;
    }
    case QAccessible::TextRemoved: {
        const auto *remove = static_cast<QAccessibleTextRemoveEvent *>(event);
        toldEvents.push_back(removed(remove->changePosition(), remove->textRemoved()));
        break;
    }
    case QAccessible::TextUpdated: {
        const auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
        toldEvents.push_back(
            updated(update->changePosition(), update->textRemoved(), update->textInserted()));
        break;
    }
    case QAccessible::TextCaretMoved:
        toldEvents.push_back(
            caret(static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition()));
        break;
    case QAccessible::TextSelectionChanged: {
        const auto *changed = static_cast<QAccessibleTextSelectionEvent *>(event);
        toldEvents.push_back(selection(changed->selectionStart(), changed->selectionEnd(),
                                       changed->cursorPosition()));
        break;
    }
    // Other kinds, such as focus or state changes, are dropped, so the expected lists need to name
    // text events alone.
    default:
        break;
    }
}

// The message for a failed comparison of events, which QVERIFY2 could not print by itself.
QByteArray describe(const std::vector<Told> &events)
{
    QStringList parts;
    for (const Told &told : events) {
        // The type is printed in hexadecimal, as Qt's header lists the values. Texts are cut to 20
        // characters because some tests tell thousands. Both texts go into one arg call, so a "%4"
        // inside the removed text is not taken for the place of the inserted one.
        parts << QStringLiteral("{%1 at %2, -\"%3\" +\"%4\", %5..%6}")
                     .arg(int(told.type), 0, 16)
                     .arg(told.position)
                     .arg(told.removed.left(20), told.inserted.left(20))
                     .arg(told.selectionStart)
                     .arg(told.selectionEnd);
    }
    return parts.join(u' ').toUtf8();
}

// Qt keeps and owns the interface it returns, so callers must not delete it, and it is of use only
// while the widget lives.
QAccessibleInterface *interfaceOf(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// A change through the editable text interface: 'i' inserts, 'd' deletes, 'r' replaces,
// anything else sets the whole value.
void change(QAccessibleInterface *field, char operation, int start, int end, const QString &given)
{
    // An insertion ignores the end, and setting the value ignores both offsets and does not use
    // this interface at all, but goes through the general setText.
    QAccessibleEditableTextInterface *editable = field->editableTextInterface();
    switch (operation) {
    case 'i':
        editable->insertText(start, given);
        break;
    case 'd':
        editable->deleteText(start, end);
        break;
    case 'r':
        editable->replaceText(start, end, given);
        break;
    default:
        field->setText(QAccessible::Value, given);
        break;
    }
}

// The states a text field tells, in one list so that a difference names the state.
QStringList statesOf(QAccessibleInterface *field)
{
    const QAccessible::State state = field->state();
    QStringList states;
    const auto add = [&](bool set, const char *name) {
        if (set)
            states << QString::fromLatin1(name);
    };
    // A state missing from this list is not compared, so a new one that matters for text fields
    // has to be added here.
    add(state.editable, "editable");
    add(state.readOnly, "readOnly");
    add(state.focusable, "focusable");
    add(state.focused, "focused");
    add(state.multiLine, "multiLine");
    add(state.selectableText, "selectableText");
    add(state.invisible, "invisible");
    add(state.disabled, "disabled");
    add(state.passwordEdit, "passwordEdit");
    return states;
}

// One answer of the text interface about a character, word, line or the like: its text and its
// range, compared together.
struct Item
{
    QString text;
    int start;
    int end;
    bool operator==(const Item &) const = default;
};

// The direction is written as a sign: '<' asks for the item before the offset, '=' for the one at
// it, and anything else, in the tests '>', for the one after it.
Item itemOf(QAccessibleTextInterface *text, char which, int offset,
            QAccessible::TextBoundaryType type)
{
    // The value -5 is no offset and differs from the -1 that Qt gives for no item, so a function
    // that leaves its outputs untouched shows up against one that sets them.
    Item item{QString(), -5, -5};
    switch (which) {
    case '<':
        item.text = text->textBeforeOffset(offset, type, &item.start, &item.end);
        break;
    case '=':
        item.text = text->textAtOffset(offset, type, &item.start, &item.end);
        break;
    default:
        item.text = text->textAfterOffset(offset, type, &item.start, &item.end);
        break;
    }
    return item;
}

// Qt's rule for the item at an offset finds no end where the item's start falls before the
// text or at its end; there only the fields are asked.
bool endlessInQt(QAccessibleTextInterface *reference, char which, int offset,
                 QAccessible::TextBoundaryType type)
{
    const int length = reference->characterCount();
    // The two special offsets are resolved first, as the text interface defines them: -2 is the
    // caret and -1 the end of the text. From here on the offset is a plain position.
    if (offset == -2)
        offset = reference->cursorPosition();
    if (offset == -1)
        offset = length;
    // What needs no search is settled here. The answer is true just for the item at the very end
    // of a text that is not empty, by word or sentence. For "Zeile", offset 5 gives true, while 0
    // to 4 go on to the search below.
    if (which != '=' || length == 0 || offset < 0 || offset >= length ||
        (type != QAccessible::WordBoundary && type != QAccessible::SentenceBoundary))
        return which == '=' && offset == length && length > 0 &&
               (type == QAccessible::WordBoundary || type == QAccessible::SentenceBoundary);
    QTextBoundaryFinder finder(type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                 : QTextBoundaryFinder::Sentence,
                               reference->text(0, length));
    finder.setPosition(offset);
    // Steps back from the offset to the nearest start or end of an item. In "  zwei  Blanks",
    // offset 0 is neither, and a step back from there finds no boundary and leaves the position at
    // -1, so the answer is true. From offset 1 the step ends at 0, and the answer is false.
    do {
        if (finder.boundaryReasons() &
            (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem))
            break;
    } while (finder.toPreviousBoundary() > 0);
    return finder.position() < 0 || finder.position() >= length;
}

// Every offset, the caret's and the text's end included, by each boundary.
void compareItems(QAccessibleTextInterface *field, QAccessibleTextInterface *reference,
                  const QList<QAccessible::TextBoundaryType> &types, const QByteArray &items)
{
    // For "Zeile" this makes eight offsets: the two special ones and 0 to 5. The callers have
    // compared the character counts beforehand, so the reference's count holds for both.
    QList<int> offsets{-2, -1};
    for (int offset = 0; offset <= reference->characterCount(); ++offset)
        offsets << offset;
    for (const QAccessible::TextBoundaryType type : types) {
        for (const char which : items) {
            for (const int offset : offsets) {
                const Item ours = itemOf(field, which, offset, type);
                if (endlessInQt(reference, which, offset, type)) {
                    // With nothing to compare against, the field's range must merely be in order
                    // and end within the text. No item, told as -1..-1, passes as well.
                    QVERIFY(ours.start <= ours.end && ours.end <= reference->characterCount());
                    continue;
                }
                const Item theirs = itemOf(reference, which, offset, type);
                if (ours != theirs) {
                    // This returns from the helper alone, at the first difference. The test counts
                    // as failed, but its caller goes on with its next line.
                    QFAIL(qPrintable(QStringLiteral("item %1 of boundary %2 at %3: \"%4\" %5..%6, "
                                                    "expected \"%7\" %8..%9")
                                         .arg(QLatin1Char(which))
                                         .arg(int(type))
                                         .arg(offset)
                                         .arg(ours.text)
                                         .arg(ours.start)
                                         .arg(ours.end)
                                         .arg(theirs.text)
                                         .arg(theirs.start)
                                         .arg(theirs.end)));
                }
            }
        }
    }
}

// Also asks for selection 0 where the count is zero, so the answer for no selection has to match
// Qt's too.
void compareSelection(QAccessibleTextInterface *field, QAccessibleTextInterface *reference)
{
    QCOMPARE(field->selectionCount(), reference->selectionCount());
    int start = 0;
    int end = 0;
    int referenceStart = 0;
    int referenceEnd = 0;
    field->selection(0, &start, &end);
    reference->selection(0, &referenceStart, &referenceEnd);
    QCOMPARE(QList<int>({start, end}), QList<int>({referenceStart, referenceEnd}));
    // The range alone does not tell the direction: 23..33 is the same selected either way, but the
    // caret stands at 23 if it was selected backward.
    QCOMPARE(field->cursorPosition(), reference->cursorPosition());
}

// Two sentences, a comma, an exclamation mark and umlauts in 56 characters, so that word and
// sentence boundaries fall in different places. Tests cut it at fixed offsets: 0..4 is "Sehr",
// 5..12 "geehrte".
const QString pangram = QStringLiteral("Sehr geehrte Damen und Herren, Grüße aus Köln! Bis bald.");

// A template because the input line and Qt's line edit both go through it. Equal size and font are
// what make their places comparable.
template <class Field> void setUpLine(Field &field)
{
    field.resize(360, 26);
    field.setFont(QFont(QStringLiteral("Arial"), -1));
    QFont font = field.font();
    // A size in pixels keeps the text the same height whatever the screen's resolution, which a
    // size in points would not.
    font.setPixelSize(16);
    field.setFont(font);
    // Must come before show: the field then counts as visible and is laid out, but no window
    // appears on the desktop.
    field.setAttribute(Qt::WA_DontShowOnScreen);
    field.show();
}

// A line, the caret, and a selection given by its start and signed length.
void addLineRows()
{
    // Rows for both the answers and the places; the latter do not fetch the selection. The texts
    // have to keep to code page 1252 and hold no line break, since the input line would change
    // other characters and Qt's line edit would not.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");

    QTest::newRow("empty") << QString() << 0 << 0 << 0;
    QTest::newRow("one word, caret at its end") << QStringLiteral("Zeile") << 5 << 0 << 0;
    QTest::newRow("words, caret inside one") << pangram << 8 << 0 << 0;
    QTest::newRow("words, a word selected forward") << pangram << 0 << 5 << 7;
    // Starts at 33 and goes back 10, so 23..33 is selected, "Herren, Gr", with the caret at 23.
    QTest::newRow("words, selected backward across a comma") << pangram << 0 << 33 << -10;
    // The blanks in front give an offset 0 that belongs to no word, which is the case endlessInQt
    // looks for.
    QTest::newRow("blanks around and between")
        << QStringLiteral("  zwei  Blanks   und Satz. ") << 1 << 0 << 0;
    QTest::newRow("html line") << QStringLiteral("<a href=\"x.html\"><img src=\"z/acap.gif\"></a>")
                               << 12 << 0 << 0;
}

template <class Field> void setUpLineState(Field &field, int cursor, int start, int length)
{
    // The caret has to be set first: setting it drops a selection, while selecting moves it. With
    // a length of 0 nothing is selected, so the caret stays where the row puts it.
    field.setCursorPosition(cursor);
    if (length != 0)
        field.setSelection(start, length);
}

// A pane of usual size with a paragraph that wraps, and a short and an empty one.
const QString paneText = QStringLiteral("Sie finden hier drei Eingabe-Zeilen. Die Oberste ist der "
                                        "zu setzende Text. Die zweite Zeile ist optional.\n"
                                        "Kurz.\n\nEnde, ohne Umbruch");

void setUpPane(TMemo &pane)
{
    // The width makes the first paragraph of paneText wrap, and the height leaves room for about
    // ten lines at most; the tests of places count on both. Where a test builds a reference from
    // the pane, it does so after this.
    pane.resize(280, 160);
    pane.setFontName(QStringLiteral("Arial"));
    pane.setFontHeight(16);
    pane.setAttribute(Qt::WA_DontShowOnScreen);
    pane.show();
}

} // namespace

// Three kinds of tests. Answers, places and editing put a field beside Qt's own widget, treat both
// alike and compare. The tests of what is told record events through takeEvent and compare them
// with a written list. The last ones, and the one on writing into the pane, use the window itself
// from formtest::createForm.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    // One listener serves all tests; which object it hears is chosen by watched.
    void initTestCase() { accessibility::setListener(takeEvent); }
    void cleanupTestCase() { accessibility::setListener(nullptr); }
    // Qt Test runs this before each test and each of its data rows, so no events and no watched
    // object carry over from the one before.
    void init()
    {
        toldEvents.clear();
        watched = nullptr;
    }

    void inputLineAnswers_data() { addLineRows(); }
    void inputLineAnswers();
    void inputLinePlaces_data() { addLineRows(); }
    void inputLinePlaces();
    void inputLineEditing_data();
    void inputLineEditing();
    void paneAnswers_data();
    void paneAnswers();
    void panePlaces();
    void paneEditing_data();
    void paneEditing();

    void typingIsTold();
    void selectingIsTold();
    void writingIntoThePaneIsTold();
    void longTextsAreToldInPart();

    void controlsAreNamed_data();
    void controlsAreNamed();
    void windowIsAWindow();
    void modeSwitchNamesTheMode();
};

void TestAccessibility::inputLineAnswers()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);

    TEdit edit;
    // Set before the text, as the tests do throughout, so the text already goes in under the rule.
    edit.setCharacterRule(codePageRule);
    QLineEdit reference;
    // The name is needed for the comparison of names below. The casts give both pointers one type,
    // without which the braced list could not be deduced.
    for (QWidget *widget : {static_cast<QWidget *>(&edit), static_cast<QWidget *>(&reference)})
        widget->setAccessibleName(QStringLiteral("Zeile"));
    setUpLine(edit);
    setUpLine(reference);
    edit.setText(text);
    reference.setText(text);
    setUpLineState(edit, cursor, selectionStart, selectionLength);
    setUpLineState(reference, cursor, selectionStart, selectionLength);

    QAccessibleInterface *field = interfaceOf(&edit);
    QAccessibleInterface *expected = interfaceOf(&reference);
    // Stops here if an interface is missing, since the lines below use these pointers without
    // asking again.
    QVERIFY(field && field->textInterface() && field->editableTextInterface());
    QCOMPARE(field->role(), expected->role());
    QCOMPARE(statesOf(field), statesOf(expected));
    for (const QAccessible::Text type :
         {QAccessible::Name, QAccessible::Description, QAccessible::Value})
        QCOMPARE(field->text(type), expected->text(type));

    QAccessibleTextInterface *ours = field->textInterface();
    QAccessibleTextInterface *theirs = expected->textInterface();
    QCOMPARE(ours->characterCount(), theirs->characterCount());
    // Besides plain ranges, one whose end lies before its start and one that reaches far past the
    // text: the field has to treat both as Qt does.
    for (const auto &[start, end] :
         {std::pair(0, 0), std::pair(0, 5), std::pair(3, 9), std::pair(9, 3), std::pair(6, 1000)})
        QCOMPARE(ours->text(start, end), theirs->text(start, end));
    compareSelection(ours, theirs);
    int start = 0;
    int end = 0;
    QCOMPARE(ours->attributes(2, &start, &end), theirs->attributes(2, &start, &end));
    // The line is compared by all these boundaries in all three directions; the pane below has a
    // shorter list.
    compareItems(ours, theirs,
                 {QAccessible::CharBoundary, QAccessible::WordBoundary,
                  QAccessible::SentenceBoundary, QAccessible::LineBoundary,
                  QAccessible::ParagraphBoundary, QAccessible::NoBoundary},
                 "<=>");
}

// Qt's line edit tells a character's place in the layout's own coordinates, without the
// frame and margin before the text; the input line tells where the character is drawn.
void TestAccessibility::inputLinePlaces()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);

    TEdit edit;
    edit.setCharacterRule(codePageRule);
    QLineEdit reference;
    setUpLine(edit);
    setUpLine(reference);
    edit.setText(text);
    reference.setText(text);
    edit.setCursorPosition(cursor);
    reference.setCursorPosition(cursor);
    edit.grab(); // lays the text out as shown
    reference.grab();
    QAccessibleTextInterface *ours = interfaceOf(&edit)->textInterface();
    QAccessibleTextInterface *theirs = interfaceOf(&reference)->textInterface();

    // Qt's line edit does not scroll its places with the text; both start from the first
    // character's place.
    constexpr int textOffset = 8; // at most a frame and a margin
    // The fields are separate windows that may stand anywhere, and the interfaces answer in screen
    // coordinates. Taking off each field's origin makes the numbers comparable.
    const QPoint fieldOrigin = edit.mapToGlobal(QPoint(0, 0));
    const QPoint referenceOrigin = reference.mapToGlobal(QPoint(0, 0));
    const QPoint first = ours->characterRect(0).topLeft() - fieldOrigin;
    const QPoint referenceFirst = theirs->characterRect(0).topLeft() - referenceOrigin;
    // A text at least 20 pixels narrower than the field, here under 340, does not scroll. Just
    // then are the first character's place and the hits at points compared with Qt's.
    const bool fits = edit.fontMetrics().horizontalAdvance(text) < edit.width() - 20;
    if (!text.isEmpty() && fits)
        QVERIFY(first.x() >= referenceFirst.x() && first.x() <= referenceFirst.x() + textOffset);
    const QRect contents = edit.contentsRect().translated(fieldOrigin);
    // Includes the offset after the last character, where the caret may stand though no character
    // does.
    for (int offset = 0; offset <= text.size(); ++offset) {
        const QRect place = ours->characterRect(offset);
        const QRect expected = theirs->characterRect(offset);
        // Compared before empty places are skipped, so a place has to be empty in both or in
        // neither.
        QCOMPARE(place.size(), expected.size());
        if (place.isEmpty())
            continue;
        // Distances from the first character. If that stands at 4 here and at 0 in Qt's line edit,
        // a character at 24 here matches one at 20 there.
        QCOMPARE(place.x() - fieldOrigin.x() - first.x(),
                 expected.x() - referenceOrigin.x() - referenceFirst.x());
        // The top of a character lies inside the frame and above the middle of the field.
        QVERIFY(place.y() >= contents.y() && place.y() < contents.center().y());
        // Where a character is drawn, its own offset is hit.
        const QPoint inside = place.center() - QPoint(place.width() / 4, 0);
        // The point lies a quarter of the width left of the character's middle, so an answer that
        // goes to the nearest gap between characters still gives this offset and not the next.
        // Characters scrolled out of the field are passed over.
        if (contents.contains(inside))
            QCOMPARE(ours->offsetAtPoint(inside), offset);
    }
    // Where the text is scrolled, Qt's line edit may stand elsewhere.
    for (int x = -5; fits && x < edit.width() + 5; x += 3) {
        // The points run from 5 pixels left of the field to 4 right of it, so clicks beside the
        // text and beside the field are compared too.
        const QPoint point(x, edit.height() / 2);
        QCOMPARE(ours->offsetAtPoint(edit.mapToGlobal(point)),
                 theirs->offsetAtPoint(reference.mapToGlobal(point)));
    }
}

void TestAccessibility::inputLineEditing_data()
{
    // The expected text is written out in each row, because Qt's line edit does not apply the rule
    // for the code page and cannot serve as the measure.
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("operation");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");

    QTest::newRow("insert inside") << pangram << 'i' << 5 << 5 << QStringLiteral("sehr ")
                                   << pangram.left(5) + QStringLiteral("sehr ") + pangram.mid(5);
    QTest::newRow("insert at the end") << QStringLiteral("Zeile") << 'i' << 5 << 5
                                       << QStringLiteral(" zwei") << QStringLiteral("Zeile zwei");
    // Takes out "geehrte " with its blank, which leaves "Sehr Damen und Herren" and the rest.
    QTest::newRow("delete a word")
        << pangram << 'd' << 5 << 13 << QString() << pangram.left(5) + pangram.mid(13);
    QTest::newRow("replace a word") << pangram << 'r' << 0 << 4 << QStringLiteral("Liebe")
                                    << QStringLiteral("Liebe") + pangram.mid(4);
    QTest::newRow("a line break inserted becomes a blank")
        << QStringLiteral("ab") << 'i' << 1 << 1 << QStringLiteral("x\ny")
        << QStringLiteral("ax yb");
    // The euro sign belongs to code page 1252 and stays; the omega does not.
    QTest::newRow("characters outside code page 1252 become question marks")
        << QStringLiteral("Preis: ") << 'i' << 7 << 7 << QStringLiteral("5 € für Ωmega")
        << QStringLiteral("Preis: 5 € für ?mega");
    // Each character outside the code page gives one question mark, so the length stays the same.
    QTest::newRow("the value set through the code page")
        << QStringLiteral("alt") << 'v' << 0 << 0 << QStringLiteral("日本 Grüße")
        << QStringLiteral("?? Grüße");
}

// Through the same calls on Qt's line edit the caret ends in the same place; the input
// line's text follows its own rule for code page 1252.
void TestAccessibility::inputLineEditing()
{
    QFETCH(QString, text);
    QFETCH(char, operation);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, given);
    QFETCH(QString, expected);

    TEdit edit;
    edit.setCharacterRule(codePageRule);
    QLineEdit reference;
    edit.setText(text);
    reference.setText(text);
    for (QAccessibleInterface *field : {interfaceOf(&edit), interfaceOf(&reference)}) {
        change(field, operation, start, end, given);
    }
    // Compared with the row and not with the reference, which keeps characters the input line
    // replaces.
    QCOMPARE(edit.text(), expected);
    // This holds although the texts may differ, since the rule puts one character in place of one:
    // "Ωmega" and "?mega" are equally long.
    QCOMPARE(edit.cursorPosition(), reference.cursorPosition());
    QCOMPARE(edit.hasSelectedText(), reference.hasSelectedText());
    QCOMPARE(edit.isUndoAvailable(), reference.isUndoAvailable());
}

void TestAccessibility::paneAnswers_data()
{
    // In paneText the first paragraph takes 0..105, with breaks at 105, 111 and 112, and the whole
    // has 131 characters. The offsets in these rows depend on that.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");

    QTest::newRow("empty") << QString() << 0 << 0;
    QTest::newRow("one paragraph") << QStringLiteral("Zeile") << 5 << 5;
    QTest::newRow("paragraphs, caret at the start") << paneText << 0 << 0;
    QTest::newRow("paragraphs, caret in the wrapped one") << paneText << 40 << 40;
    // Reaches over the break at 105 into "Kurz.".
    QTest::newRow("paragraphs, selection forward across a break") << paneText << 100 << 110;
    QTest::newRow("paragraphs, selection backward") << paneText << 60 << 45;
    QTest::newRow("caret at the end") << paneText << int(paneText.size()) << int(paneText.size());
    // The separator U+2028 starts a new line but no new paragraph, so the boundaries by line and
    // by paragraph differ in this row.
    QTest::newRow("umlauts and a line separator")
        << QStringLiteral("Grüße aus Köln\u2028und Bonn") << 3 << 3;
}

void TestAccessibility::paneAnswers()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);

    TMemo pane;
    setUpPane(pane);
    pane.setAccessibleName(QStringLiteral("Ausgabe"));
    pane.setPlainText(text);
    pane.setSelection(anchor, position);
    const std::unique_ptr<QPlainTextEdit> reference = plaintextreference::like(pane);
    reference->setAccessibleName(QStringLiteral("Ausgabe"));
    reference->setPlainText(text);
    plaintextreference::setSelection(*reference, anchor, position);

    QAccessibleInterface *field = interfaceOf(&pane);
    QAccessibleInterface *expected = interfaceOf(reference.get());
    QVERIFY(field && field->textInterface() && field->editableTextInterface());
    QCOMPARE(field->role(), expected->role());
    QCOMPARE(statesOf(field), statesOf(expected));
    for (const QAccessible::Text type :
         {QAccessible::Name, QAccessible::Description, QAccessible::Value})
        QCOMPARE(field->text(type), expected->text(type));

    QAccessibleTextInterface *ours = field->textInterface();
    QAccessibleTextInterface *theirs = expected->textInterface();
    QCOMPARE(ours->characterCount(), theirs->characterCount());
    for (const auto &[start, end] :
         {std::pair(0, 0), std::pair(0, 5), std::pair(3, 9), std::pair(9, 3), std::pair(90, 130)}) {
        // Leaves out ranges that end past the text. The start is not tested: for "Zeile", with 5
        // characters, the range from 9 to 3 is still asked.
        if (end <= text.size())
            QCOMPARE(ours->text(start, end), theirs->text(start, end));
    }
    compareSelection(ours, theirs);
    // Every seventh offset is a sample; here the ranges of the attributes are compared as well as
    // their text.
    for (int offset = 0; offset <= text.size(); offset += 7) {
        int start = 0;
        int end = 0;
        int referenceStart = 0;
        int referenceEnd = 0;
        QCOMPARE(ours->attributes(offset, &start, &end),
                 theirs->attributes(offset, &referenceStart, &referenceEnd));
        QCOMPARE(QList<int>({start, end}), QList<int>({referenceStart, referenceEnd}));
    }
    // Fewer boundaries than for the line, and before and after an offset just words and lines.
    compareItems(ours, theirs,
                 {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::LineBoundary,
                  QAccessible::ParagraphBoundary},
                 "=");
    compareItems(ours, theirs, {QAccessible::WordBoundary, QAccessible::LineBoundary}, "<>");
}

// Qt's plain text edit tells no offset at a point at all and places its characters as if
// every paragraph were the first; the pane tells where the caret goes on a click there,
// and places a character where it is drawn, as Qt's editor draws it.
void TestAccessibility::panePlaces()
{
    TMemo pane;
    setUpPane(pane);
    pane.setPlainText(paneText);
    const std::unique_ptr<QPlainTextEdit> reference = plaintextreference::like(pane);
    reference->setPlainText(paneText);
    QAccessibleTextInterface *ours = interfaceOf(&pane)->textInterface();
    QAccessibleTextInterface *theirs = interfaceOf(reference.get())->textInterface();
    // Measured from the viewport, since the text is drawn there and the frame lies outside it.
    const QPoint paneOrigin = pane.viewport()->mapToGlobal(QPoint(0, 0));
    const QPoint referenceOrigin = reference->viewport()->mapToGlobal(QPoint(0, 0));

    // Qt's places leave out the document's margin above the first line.
    const int margin = int(reference->document()->documentMargin());
    // Just the first paragraph, offsets 0 to 104, can be compared with Qt's places, since for
    // later ones Qt's are not where the characters are drawn.
    const qsizetype firstBreak = paneText.indexOf(u'\n');
    for (int offset = 0; offset < firstBreak; ++offset) {
        const QRect place = ours->characterRect(offset).translated(-paneOrigin);
        const QRect expected = theirs->characterRect(offset).translated(-referenceOrigin);
        QCOMPARE(place.size(), expected.size());
        // Across, one pixel of rounding is allowed. Down, the pane may be lower than Qt's answer
        // by the margin and one pixel, but not higher.
        QVERIFY2(std::abs(place.x() - expected.x()) <= 1 && place.y() >= expected.y() &&
                     place.y() <= expected.y() + margin + 1,
                 qPrintable(QStringLiteral("offset %1 at %2,%3, Qt's %4,%5")
                                .arg(offset)
                                .arg(place.x())
                                .arg(place.y())
                                .arg(expected.x())
                                .arg(expected.y())));
    }
    for (int y = 2; y < pane.viewport()->height(); y += 9) {
        for (int x = 2; x < pane.viewport()->width(); x += 11) {
            const QPoint point(x, y);
            // The pane is asked in screen coordinates, the reference in those of its viewport, for
            // the same point. The measure is cursorForPosition, the caret a click would set.
            QCOMPARE(ours->offsetAtPoint(paneOrigin + point),
                     reference->cursorForPosition(point).position());
        }
    }
    // A point above and left of the viewport is over no text, which is told as -1.
    QCOMPARE(ours->offsetAtPoint(paneOrigin - QPoint(3, 3)), -1);
    // Below the view, a character has no place on the screen.
    pane.setPlainText(QStringLiteral("Zeile\n").repeated(40));
    // Each line takes 6 characters with its break, so 6 * 39 = 234 starts the fortieth line, far
    // below a pane 160 pixels high. Offset 6 starts the second, which is in view.
    QVERIFY(ours->characterRect(6 * 39).isEmpty());
    QVERIFY(!ours->characterRect(6).isEmpty());
}

void TestAccessibility::paneEditing_data()
{
    // No column for the expected text: the reference, given the same calls, supplies it. The caret
    // is where it stands before the change.
    QTest::addColumn<char>("operation");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("given");
    QTest::addColumn<int>("caret");

    QTest::newRow("insert before the caret") << 'i' << 4 << 4 << QStringLiteral("neu ") << 40;
    QTest::newRow("insert at the caret") << 'i' << 40 << 40 << QStringLiteral("neu") << 40;
    // Both "\r\n" and a lone "\r" are given, to see that they end as the same paragraphs as in
    // Qt's editor.
    QTest::newRow("insert paragraphs") << 'i' << 10 << 10 << QStringLiteral("a\r\nb\rc") << 40;
    // The caret at 40 lies inside the deleted range 30..50 and has to go where Qt's goes.
    QTest::newRow("delete across the caret") << 'd' << 30 << 50 << QString() << 40;
    QTest::newRow("delete after the caret") << 'd' << 100 << 120 << QString() << 40;
    QTest::newRow("replace a word") << 'r' << 0 << 3 << QStringLiteral("Ihr") << 40;
    // Goes over all three breaks, from inside the first paragraph to after "En" of the last, with
    // the caret behind it at 130.
    QTest::newRow("replace across paragraphs")
        << 'r' << 100 << 115 << QStringLiteral("Ωmega") << 130;
    QTest::newRow("the value") << 'v' << 0 << 0 << QStringLiteral("Neu\nText") << 2;
}

// The text and the caret as after the same calls on Qt's plain text edit.
void TestAccessibility::paneEditing()
{
    QFETCH(char, operation);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, given);
    QFETCH(int, caret);

    TMemo pane;
    setUpPane(pane);
    pane.setPlainText(paneText);
    pane.setCursorPosition(caret);
    const std::unique_ptr<QPlainTextEdit> reference = plaintextreference::like(pane);
    reference->setPlainText(paneText);
    plaintextreference::setSelection(*reference, caret, caret);
    for (QAccessibleInterface *field : {interfaceOf(&pane), interfaceOf(reference.get())}) {
        change(field, operation, start, end, given);
    }
    // The text is compared first, because equal positions mean little in different texts.
    QCOMPARE(pane.toPlainText(), reference->toPlainText());
    QCOMPARE(plaintextreference::selectionOf(pane), plaintextreference::selectionOf(*reference));
    // A single undo has to bring the old text back, so a replacement must count as one step and
    // not as a deletion and an insertion. Setting the value is not held to this.
    if (operation != 'v') {
        pane.undo();
        QCOMPARE(pane.toPlainText(), paneText);
    }
}

void TestAccessibility::typingIsTold()
{
    TEdit edit;
    edit.setCharacterRule(codePageRule);
    setUpLine(edit);
    edit.setText(QStringLiteral("ab"));
    edit.setCursorPosition(1);
    watched = &edit;

    formtest::typeKeys(&edit, QStringLiteral("xy"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_End);
    // From "ab" with the caret at 1: "axb", "axyb", then back to "axb". A change is told before
    // the caret it moves, and the End key, which changes no text, tells the caret alone.
    std::vector<Told> expected{inserted(1, QStringLiteral("x")),
                               caret(2),
                               inserted(2, QStringLiteral("y")),
                               caret(3),
                               removed(2, QStringLiteral("y")),
                               caret(2),
                               caret(3)};
    QVERIFY2(toldEvents == expected, describe(toldEvents).constData());

    // Typing over a selection tells the change at once; setting the text tells the whole.
    toldEvents.clear();
    // Selects "ax" of "axb". The caret goes from 3 to 2, but the line tells this within the
    // selection event and not separately.
    edit.setSelection(0, 2);
    formtest::typeKeys(&edit, QStringLiteral("Z"));
    edit.setText(QStringLiteral("neu"));
    // Once the selection is typed over, its loss is told as -1..-1, after the change and the
    // caret. Setting the text replaces "Zb" as a whole, even where characters could have stayed.
    expected = {
        selection(0, 2, 2),   updated(0, QStringLiteral("ax"), QStringLiteral("Z")),   caret(1),
        selection(-1, -1, 1), updated(0, QStringLiteral("Zb"), QStringLiteral("neu")), caret(3)};
    QVERIFY2(toldEvents == expected, describe(toldEvents).constData());
}

void TestAccessibility::selectingIsTold()
{
    TMemo pane;
    setUpPane(pane);
    pane.setPlainText(paneText);
    watched = &pane;

    pane.setSelection(4, 10);
    QTest::keyClick(&pane, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&pane, Qt::Key_Left);
    QTest::keyClick(&pane, Qt::Key_Left);
    // Unlike the line, the pane tells the caret before each selection, and a lost selection as an
    // empty range at the caret. The first Left key goes to the selection's start, 4, and not one
    // back from 11; the second finds no selection, so it tells the caret alone.
    const std::vector<Told> expected{
        caret(10), selection(4, 10, 10), caret(11), selection(4, 11, 11),
        caret(4),  selection(4, 4, 4),   caret(3)};
    QVERIFY2(toldEvents == expected, describe(toldEvents).constData());
}

// Through the window's own write rule: the text goes in front, the caret moves with it.
void TestAccessibility::writingIntoThePaneIsTold()
{
    QVERIFY(formtest::createForm());
    TMemo *pane = Form1->Memo3;
    watched = pane;
    // Taken before the clear, which has to be told with this length. The window must start with
    // text in the pane for that to show anything.
    const qsizetype before = pane->length();
    ausgeben("#");
    // The clear tells as many blanks as the pane held.
    QVERIFY(before > 0);
    QVERIFY(!toldEvents.empty());
    // Looks at the last event alone, so others may come before it.
    QCOMPARE(toldEvents.back(), removed(0, QString(before, u' ')));

    toldEvents.clear();
    ausgeben("welt");
    ausgeben("hallo ");
    // The second text goes in at 0 in front of the first, and the caret, behind "welt" at 4, moves
    // on by the 6 characters of "hallo " to 10.
    const std::vector<Told> expected{inserted(0, QStringLiteral("welt")), caret(4),
                                     inserted(0, QStringLiteral("hallo ")), caret(10)};
    QVERIFY2(toldEvents == expected, describe(toldEvents).constData());
    formtest::destroyForm();
}

// A line of millions of characters is told in part, and asked about in part.
void TestAccessibility::longTextsAreToldInPart()
{
    constexpr qsizetype length = 10'000'000;
    const QString word = QStringLiteral("Wort ");
    TMemo pane;
    setUpPane(pane);
    watched = &pane;
    // Ten million letters and " Ende", 10,000,005 characters in one line.
    pane.Lines[0] = std::string(std::size_t(length), 'a') + " Ende";
    // Exactly two events for the whole line, the insertion first and with its first 4096
    // characters.
    QCOMPARE(toldEvents.size(), std::size_t(2));
    QCOMPARE(toldEvents[0].type, QAccessible::TextInserted);
    QCOMPARE(toldEvents[0].inserted, QString(4096, u'a'));

    QAccessibleTextInterface *text = interfaceOf(&pane)->textInterface();
    // What is told is cut, but the count and any range asked for still refer to the full text.
    QCOMPARE(text->characterCount(), int(length + 5));
    QCOMPARE(text->text(int(length) - 2, int(length) + 5), QStringLiteral("aa Ende"));
    int start = 0;
    int end = 0;
    // The word starts at 10,000,001, after the blank, and ends at 10,000,005. The offset asked for
    // lies on its second letter.
    QCOMPARE(text->textAtOffset(int(length) + 2, QAccessible::WordBoundary, &start, &end),
             QStringLiteral("Ende"));
    QCOMPARE(QList<int>({start, end}), QList<int>({int(length) + 1, int(length) + 5}));
    // The value would hold the whole text, so it has to come back shorter.
    QVERIFY(interfaceOf(&pane)->text(QAccessible::Value).size() < length);

    toldEvents.clear();
    pane.Clear();
    // The blanks that stand for cleared text are held to the same 4096.
    QCOMPARE(toldEvents.front(), removed(0, QString(4096, u' ')));

    TEdit edit;
    edit.setCharacterRule(codePageRule);
    watched = &edit;
    toldEvents.clear();
    edit.setText(word.repeated(length / word.size()));
    // The same limit in the input line: 4096 / 5 gives 819 whole words, or 4095 characters, and
    // the "W" of the next makes 4096.
    QCOMPARE(toldEvents.front(),
             inserted(0, word.repeated(4096 / word.size()) + QStringLiteral("W")));
    QAccessibleTextInterface *line = interfaceOf(&edit)->textInterface();
    // The middle, 5,000,000, is a multiple of 5 and so the start of a word; one further on lies
    // inside it, and the range is 5,000,000..5,000,004.
    QCOMPARE(line->textAtOffset(int(length) / 2 + 1, QAccessible::WordBoundary, &start, &end),
             QStringLiteral("Wort"));
    QCOMPARE(QList<int>({start, end}), QList<int>({int(length) / 2, int(length) / 2 + 4}));
    QCOMPARE(line->text(int(length) - 3, int(length)), QStringLiteral("rt "));
}

void TestAccessibility::controlsAreNamed_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    // The rows come from the table expected::spoken, so a control is covered here once it has an
    // entry there, and the row carries the control's name.
    for (const expected::Spoken &spoken : expected::spoken)
        QTest::newRow(spoken.control) << spoken.control << spoken.name << spoken.description;
}

// Each control tells a screen reader, in German, what it is for; the buttons not by their
// hidden captions.
void TestAccessibility::controlsAreNamed()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QVERIFY(formtest::createForm());
    // A failed comparison returns from the test at once; the guard destroys the form then too, so
    // the next test can create its own.
    const auto destroy = qScopeGuard(formtest::destroyForm);

    QAccessibleInterface *answer =
        QAccessible::queryAccessibleInterface(formtest::control(control));
    QVERIFY(answer);
    // The role is taken from the control's name: "BitBtn" in front means a button, and anything
    // else in the table has to be a text field.
    QCOMPARE(answer->role(),
             control.startsWith("BitBtn") ? QAccessible::Button : QAccessible::EditableText);
    QCOMPARE(answer->text(QAccessible::Name), name);
    QCOMPARE(answer->text(QAccessible::Description), description);
}

// The window is a window to a screen reader, named by its caption.
void TestAccessibility::windowIsAWindow()
{
    QVERIFY(formtest::createForm());
    const auto destroy = qScopeGuard(formtest::destroyForm);
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(Form1);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), Form1->Caption());
    // The form has to be the active window by now, not merely shown.
    QVERIFY(window->state().active);
}

// The mode switch in view is named by the mode the window is in, and changes with it.
void TestAccessibility::modeSwitchNamesTheMode()
{
    QVERIFY(formtest::createForm());
    const auto destroy = qScopeGuard(formtest::destroyForm);
    const auto buttonsShown = [] {
        QStringList names;
        // A std::function and not a plain lambda, because it has to call itself by name for the
        // children.
        const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *item) {
            // Buttons out of view are still in the tree, so they are left out by their state;
            // their children are visited all the same.
            if (item->role() == QAccessible::Button && !item->state().invisible)
                names << item->text(QAccessible::Name);
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i));
        };
        walk(QAccessible::queryAccessibleInterface(Form1));
        return names;
    };

    // The lists also fix the order, which is that of the children in the accessible tree. The form
    // starts in manual mode.
    const QStringList manual{"Hauptschalter", "STOP", "Betriebsart: Hand"};
    const QStringList automatic{"Hauptschalter", "STOP", "Betriebsart: Automatik"};
    QCOMPARE(buttonsShown(), manual);
    // The click goes to the widget itself, so the mode changes the way it does for a user, and the
    // names are read anew from the tree afterwards.
    QTest::mouseClick(Form1->BitBtn4, Qt::LeftButton);
    QCOMPARE(buttonsShown(), automatic);
    QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
    QCOMPARE(buttonsShown(), manual);
}

RUVO_FORM_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
