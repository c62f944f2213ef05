// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "buttonpixels.h"
#include "composer/setzen.h"
#include "expectations.h"
#include "formtest.h"
#include "plaintextreference.h"

#include <QAction>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>

#include <memory>
#include <stdexcept>

namespace {

// Reads the pane's first displayed line as raw code page bytes. The size is passed along, so the
// array is a copy of exactly those bytes and outlives the local string.
QByteArray firstLineBytes()
{
    // The type is written out because Lines[0] can also be assigned to, which changes the pane:
    // naming std::string makes this a read whose result no longer depends on the pane.
    const std::string line = Form1->Memo3->Lines[0];
    return QByteArray(line.data(), qsizetype(line.size()));
}

// A paragraph far wider than the pane, so that it wraps into several lines.
const QString longParagraph =
    QStringLiteral("Ein Absatz, der viel breiter ist als das Feld. ").repeated(8);

// A line of HTML as the main switch writes it for a long text: far longer than the pane
// lays out whole, and wrapping at blanks.
QString longLine(qsizetype length)
{
    // The unit is 46 characters. For 8,000 the division gives 173, one more makes 174 units or
    // 8,004 characters, and left() cuts the surplus. A short result is therefore a prefix of a
    // longer one, which the tests comparing a long paragraph with its beginning depend on.
    const QString unit = QStringLiteral("<img src=\"zeichen/acap.gif\" border =\"0\">Grüße ");
    return unit.repeated(length / unit.size() + 1).left(length);
}

// Half of this, 1,000,000, is where the tests below edit in the middle. That is 6 characters into
// a unit, between "<img s" and "rc=", so the edit falls inside a word and not at a blank where a
// line could wrap.
constexpr qsizetype longLineLength = 2'000'000;
// Long enough to fill the pane many times over, short enough for Qt's own layout.
constexpr qsizetype beginningLength = 8'000;
// Zero-width spaces never fill a line, so a line of them is as long as the read allows.
constexpr qsizetype longestReadLine = 4096;

// Lines counts lines as displayed, wraps included. Each index below count has to exist, as one
// past the last line throws std::out_of_range. Characters outside the code page come back as
// question marks, so this suits texts within it.
QStringList firstShownLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << codepage::toUnicode(std::string(Form1->Memo3->Lines[i]));
    return lines;
}

} // namespace

// Qt Test takes each private slot as a test, apart from the reserved names and those ending in
// _data, which supply the rows. Helpers therefore stand outside the class. The tests reach the
// window through the global Form1 and keep no state in members.
class TestPane : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row, so text, selection, undo history and mode start afresh each
    // time. A failed QVERIFY here keeps the test function from running on a form that is not
    // there.
    void init() { QVERIFY(formtest::createForm()); }
    // Qt Test calls this after a failed test as well, which matters because a failing QVERIFY or
    // QCOMPARE just returns from the test function.
    void cleanup() { formtest::destroyForm(); }

    void writeRule_data();
    void writeRule();
    void firstLine_data();
    void firstLine();
    void firstLineEndsAtWrapPoint();
    void replacingFirstLineKeepsTheRest();
    void lineBeyondTheLastThrows();
    void longParagraphWrapsAsItsBeginning_data();
    void longParagraphWrapsAsItsBeginning();
    void writeRuleOnLongFirstLine_data();
    void writeRuleOnLongFirstLine();
    void longLineGoesWholeThroughTheClipboard();
    void mouseOnLongParagraph_data();
    void mouseOnLongParagraph();
    void keysOnLongParagraph_data();
    void keysOnLongParagraph();
    void viewFollowsCaretIntoLongParagraph();
    void keysAsInPlainTextEdit_data();
    void keysAsInPlainTextEdit();
    void mouseAsInPlainTextEdit_data();
    void mouseAsInPlainTextEdit();
    void wordDragAsInPlainTextEdit_data();
    void wordDragAsInPlainTextEdit();
    void editingAsInPlainTextEdit_data();
    void editingAsInPlainTextEdit();
    void composedLineCopiedWhole();
    void characterOutsideCodePageIntoLongLine();
    void lineBreakInTheMiddleOfLongLine();
    void dropAsInPlainTextEdit_data();
    void dropAsInPlainTextEdit();
    void dropCaretAsInPlainTextEdit_data();
    void dropCaretAsInPlainTextEdit();
    void pressInSelectionAsInPlainTextEdit_data();
    void pressInSelectionAsInPlainTextEdit();
    void dragOffersTheSelection();
    void finishedDragsKeepTheirText();
    void dragScrollsNearTheEdges();
    void longSelectionDraggedIntoInputLineAndPane();
    void instructions_data();
    void instructions();
    void notice();
    void ownContentSurvivesWrites_data();
    void ownContentSurvivesWrites();
    void programWritesAreNotUndone_data();
    void programWritesAreNotUndone();
    void userEditsStayUndoable_data();
    void userEditsStayUndoable();
};

// The rule these rows pin down: a write of exactly "#" empties the pane, anything else goes in
// front of what is there. The writes of a row are applied in order, so the last one ends up first
// and a text made of pieces has to be written from its end.
void TestPane::writeRule_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QByteArrayList>("writes");
    QTest::addColumn<QString>("after");

    QTest::newRow("hash clears a pane that holds text")
        << "Inhalt\nzwei" << QByteArrayList{"#"} << "";
    QTest::newRow("hash on an empty pane") << "" << QByteArrayList{"#"} << "";
    QTest::newRow("x then y on an empty pane gives yx") << "" << QByteArrayList{"x", "y"} << "yx";
    QTest::newRow("double hash does not clear") << "abc" << QByteArrayList{"##"} << "##abc";
    QTest::newRow("hash inside a text does not clear") << "abc" << QByteArrayList{"a#"} << "a#abc";
    QTest::newRow("empty text changes nothing") << "abc\ndef" << QByteArrayList{""} << "abc\ndef";
    // Despite the row's name just the whole text gets the prefix, once: "eins\nzwei\n" becomes
    // "xeins\nzwei\n", and the second line stays as it is.
    QTest::newRow("text goes in front of every line") << "eins\nzwei\n"
                                                      << QByteArrayList{"x"} << "xeins\nzwei\n";
    // The first displayed line is shorter than its paragraph here. The expected text has no break
    // at the wrap point, so a write must not turn a wrap into a line break.
    QTest::newRow("text goes in front of a wrapped line")
        << longParagraph << QByteArrayList{"vorn "} << "vorn " + longParagraph;
    QTest::newRow("clear, then write") << "alt" << QByteArrayList{"#", "neu"} << "neu";
    // In windows-1252 the bytes FC, 80 and DF are ü, € and ß. The letter r and the blanks also end
    // the hex escapes; a following hex digit would be read as part of the escape.
    QTest::newRow("code page bytes arrive as their characters")
        << "" << QByteArrayList{"T\xFCr \x80 \xDF"} << "Tür € ß";
    // The pair \r\n counts as one break and a lone \r as another, which makes three paragraphs and
    // not four.
    QTest::newRow("a carriage return ends a paragraph")
        << "" << QByteArrayList{"eins\r\nzwei\rdrei"} << "eins\nzwei\ndrei";
    QTest::newRow("no break between pieces")
        << "" << QByteArrayList{"Ende.", "Anfang. "} << "Anfang. Ende.";
}

// Every write shows the pane, also when it was hidden.
void TestPane::writeRule()
{
    QFETCH(QString, before);
    QFETCH(QByteArrayList, writes);
    QFETCH(QString, after);

    Form1->Memo3->setPlainText(before);
    // Hidden on purpose, so that the last check proves the writes brought the pane back. This
    // covers the row with the empty text too: it leaves the content alone and still has to show
    // the pane.
    Form1->Memo3->hide();
    for (const QByteArray &text : writes)
        ausgeben(text.toStdString());
    QCOMPARE(Form1->Memo3->toPlainText(), after);
    QVERIFY(Form1->Memo3->isVisible());
}

void TestPane::firstLine_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("empty pane reads empty") << "" << QByteArray();
    QTest::newRow("ends at the line break") << "abc\ndef" << QByteArray("abc");
    QTest::newRow("empty first line") << "\ndef" << QByteArray();
    QTest::newRow("in code page 1252") << "Tür €\nx" << QByteArray("T\xFCr \x80");
    // The emoji is a surrogate pair, two UTF-16 units, yet reads as a single question mark. The
    // five units of the text become four bytes, so byte offsets and QString offsets part ways
    // after such a character.
    QTest::newRow("other characters read as question marks") << "a中😀b" << QByteArray("a??b");
}

void TestPane::firstLine()
{
    QFETCH(QString, content);
    QFETCH(QByteArray, line);

    Form1->Memo3->setPlainText(content);
    QCOMPARE(firstLineBytes(), line);
}

void TestPane::firstLineEndsAtWrapPoint()
{
    Form1->Memo3->setPlainText(longParagraph + "\nzweiter Absatz");
    const QString first = codepage::toUnicode(std::string(Form1->Memo3->Lines[0]));
    const QString second = codepage::toUnicode(std::string(Form1->Memo3->Lines[1]));

    QVERIFY(!first.isEmpty());
    QVERIFY2(first.size() < longParagraph.size(), qPrintable(first));
    // A wrapped line keeps the blank it ends at, and the next one goes on from there.
    QVERIFY(first.endsWith(' '));
    QVERIFY(longParagraph.startsWith(first + second));
}

void TestPane::replacingFirstLineKeepsTheRest()
{
    Form1->Memo3->setPlainText("abc\ndef\n");
    Form1->Memo3->Lines[0] = "neu";
    QCOMPARE(Form1->Memo3->toPlainText(), QStringLiteral("neu\ndef\n"));

    Form1->Memo3->clear();
    Form1->Memo3->Lines[0] = "ganz";
    QCOMPARE(Form1->Memo3->toPlainText(), QStringLiteral("ganz"));
}

void TestPane::lineBeyondTheLastThrows()
{
    Form1->Memo3->setPlainText("eins");
    std::string line;
    // The assignment stands inside the macro so that the read is carried out whether indexing or
    // the conversion to a string throws. As the exception comes before the assignment, the string
    // is still empty afterwards.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, line = Form1->Memo3->Lines[1]);
    QVERIFY(line.empty());
}

// The texts in front move the long paragraph away from the start, so that its lines are also found
// when other paragraphs and their wraps have to be counted first.
void TestPane::longParagraphWrapsAsItsBeginning_data()
{
    QTest::addColumn<QString>("before");

    QTest::newRow("alone") << QString();
    QTest::newRow("after a short paragraph") << QStringLiteral("kurz\n");
    QTest::newRow("after a wrapped paragraph") << longParagraph + "\n";
}

// The lines of a long paragraph, the shown ones and those past the pane's end, break where
// Qt breaks the paragraph's beginning alone.
void TestPane::longParagraphWrapsAsItsBeginning()
{
    QFETCH(QString, before);
    // The short text must have this many lines too, or reading it throws. With 8,000 characters
    // that holds while lines average fewer than about 133 characters, so a larger count or a wider
    // pane may need a larger beginningLength.
    constexpr int lineCount = 60;

    Form1->Memo3->setPlainText(before + longLine(beginningLength));
    const QStringList expected = firstShownLines(lineCount);
    Form1->Memo3->setPlainText(before + longLine(longLineLength));
    // Length counts line breaks as well: "kurz\n" adds 5, which gives 2,000,005. This shows that
    // the long text was taken whole before its lines are compared.
    QCOMPARE(Form1->Memo3->length(), before.size() + longLineLength);
    QCOMPARE(firstShownLines(lineCount), expected);
}

void TestPane::writeRuleOnLongFirstLine_data()
{
    QTest::addColumn<QString>("content");
    // A value of -1 means that the exact length is not known, as it depends on where the font
    // makes the line wrap. The test then checks bounds instead of a number.
    QTest::addColumn<qsizetype>("firstLineLength");

    QTest::newRow("a long HTML line") << longLine(longLineLength) << qsizetype(-1);
    QTest::newRow("a long HTML line and more") << longLine(longLineLength) + "\nzweite Zeile\n"
                                               << qsizetype(-1);
    // The text is 3 × 4096 zero-width spaces and "Ende", 12,292 characters. None of the spaces
    // takes up width, so no wrap ends the line and the read stops at 4096. Each space is outside
    // the code page and reads as one question mark, which makes characters and bytes agree.
    QTest::newRow("a line that never fills the pane")
        << QString(longestReadLine * 3, QChar(0x200B)) + "Ende" << longestReadLine;
}

// The first line as shown, read and replaced, however long its paragraph is.
void TestPane::writeRuleOnLongFirstLine()
{
    QFETCH(QString, content);
    QFETCH(qsizetype, firstLineLength);

    TMemo *pane = Form1->Memo3;
    pane->setPlainText(content);
    const std::string firstLine = pane->Lines[0];
    if (firstLineLength >= 0) {
        QCOMPARE(qsizetype(firstLine.size()), firstLineLength);
    } else {
        QVERIFY(!firstLine.empty());
        // The bound tells a displayed line from the whole paragraph and from a read cut off at
        // 4096 characters.
        QVERIFY(firstLine.size() < 200);
        QVERIFY(content.startsWith(codepage::toUnicode(firstLine)));
    }

    ausgeben("vorn ");
    const QString written = "vorn " + content;
    QVERIFY(pane->toPlainText() == written);
    const std::string shown = pane->Lines[0];
    // The line read back has question marks where the text has zero-width spaces, so it is
    // compared with the text after the same loss and not with the text itself.
    QVERIFY(codepage::representable(written).startsWith(codepage::toUnicode(shown)));
    pane->Lines[0] = "neu";
    // A count of bytes is used here as an offset into UTF-16. That works because every character
    // of these rows is one unit and reads as one byte. A row with an emoji would shift the offset,
    // since its two units read as one byte.
    QVERIFY(pane->toPlainText() == "neu" + written.mid(qsizetype(shown.size())));
}

// Sends two million characters through copy, cut and paste and compares them whole. The focus is
// waited for first, since the key sequences are meant for the focused pane.
void TestPane::longLineGoesWholeThroughTheClipboard()
{
    TMemo *pane = Form1->Memo3;
    const QString line = longLine(longLineLength);
    pane->setPlainText(line);
    pane->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(pane->hasFocus());

    QTest::keySequence(pane, QKeySequence::SelectAll);
    QCOMPARE(pane->selectedText().size(), line.size());
    QTest::keySequence(pane, QKeySequence::Copy);
    QVERIFY(QApplication::clipboard()->text() == line);

    // Cutting empties the pane, so the two pastes account for all that follows. The second one
    // also shows that pasted text is not left selected: it would then be replaced, and one line
    // would remain instead of two.
    QTest::keySequence(pane, QKeySequence::Cut);
    QVERIFY(pane->toPlainText().isEmpty());
    QTest::keySequence(pane, QKeySequence::Paste);
    QTest::keySequence(pane, QKeySequence::Paste);
    QVERIFY(pane->toPlainText() == line + line);
}

void TestPane::mouseOnLongParagraph_data()
{
    QTest::addColumn<QString>("gesture");

    QTest::newRow("click") << "click";
    QTest::newRow("shift click") << "shift click";
    QTest::newRow("drag across the shown lines") << "drag";
    QTest::newRow("double click on a word") << "double click";
}

// A long paragraph's shown lines are reached by the mouse as Qt reaches its beginning.
void TestPane::mouseOnLongParagraph()
{
    QFETCH(QString, gesture);
    TMemo *pane = Form1->Memo3;
    QWidget *view = pane->viewport();
    const QPoint first(150, 30);
    const QPoint second(400, view->height() - 30);
    // The points stay clear of the view's edges and lie on different lines, so that a drag between
    // them spans several wraps. The middle point gives the drag an intermediate move.
    const QPoint middle(300, view->height() / 2);

    // Applies the row's gesture to a pane holding the given text and returns anchor and caret.
    // Text and caret are set anew each time, so both runs start alike. A gesture name not listed
    // in the branches is played as a double click.
    const auto selectionAfterGesture = [&](const QString &text) {
        pane->setPlainText(text);
        pane->setCursorPosition(3);
        if (gesture == "click") {
            QTest::mouseClick(view, Qt::LeftButton, {}, second);
        } else if (gesture == "shift click") {
            QTest::mouseClick(view, Qt::LeftButton, {}, first);
            QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, second);
        } else if (gesture == "drag") {
            QTest::mousePress(view, Qt::LeftButton, {}, first);
            QTest::mouseMove(view, middle);
            QTest::mouseMove(view, second);
            QTest::mouseRelease(view, Qt::LeftButton, {}, second);
        } else {
            QTest::mouseDClick(view, Qt::LeftButton, {}, second);
        }
        return QList<qsizetype>{pane->anchor(), pane->cursorPosition()};
    };
    // The reference is the pane itself with the 8,000-character text. The comparison holds because
    // this text is a prefix of the long one and the points hit lines that both show.
    const QList<qsizetype> expected = selectionAfterGesture(longLine(beginningLength));
    QCOMPARE(selectionAfterGesture(longLine(longLineLength)), expected);
    QVERIFY(expected[1] > 0);
}

void TestPane::keysOnLongParagraph_data()
{
    // A QKeySequence serves as a list of single key presses here, sent one after the other, not as
    // a shortcut. It holds four at most, which limits the length of a row.
    QTest::addColumn<QKeySequence>("keys");

    QTest::newRow("down twice") << QKeySequence(Qt::Key_Down, Qt::Key_Down);
    QTest::newRow("down, then up") << QKeySequence(Qt::Key_Down, Qt::Key_Down, Qt::Key_Up);
    QTest::newRow("end of a wrapped line") << QKeySequence(Qt::Key_Down, Qt::Key_End);
    QTest::newRow("start of a line") << QKeySequence(Qt::Key_Down, Qt::Key_Right, Qt::Key_Home);
    QTest::newRow("page down") << QKeySequence(Qt::Key_PageDown);
    // The first key is wrapped because a plain Qt::Key prefers the constructor taking int, while
    // Qt::SHIFT | key is a QKeyCombination. Mixed, the call would be ambiguous.
    QTest::newRow("selecting lines with shift") << QKeySequence(
        QKeyCombination(Qt::Key_Right), Qt::SHIFT | Qt::Key_Down, Qt::SHIFT | Qt::Key_Down);
    QTest::newRow("selecting to the line's end") << QKeySequence(Qt::SHIFT | Qt::Key_End);
}

// The caret moves through a long paragraph's lines as Qt moves it through its beginning.
void TestPane::keysOnLongParagraph()
{
    QFETCH(QKeySequence, keys);
    TMemo *pane = Form1->Memo3;
    pane->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(pane->hasFocus());

    // Places the caret at 5 after setting the text, sends the keys one by one and returns anchor
    // and caret. Run for the short text and then the long one, it compares the pane with itself,
    // so the keys must not lead past the first 8,000 characters.
    const auto selectionAfterKeys = [&](const QString &text) {
        pane->setPlainText(text);
        pane->setCursorPosition(5);
        for (int i = 0; i < keys.count(); ++i)
            QTest::keyClick(pane, keys[i].key(), keys[i].keyboardModifiers());
        return QList<qsizetype>{pane->anchor(), pane->cursorPosition()};
    };
    const QList<qsizetype> expected = selectionAfterKeys(longLine(beginningLength));
    QCOMPARE(selectionAfterKeys(longLine(longLineLength)), expected);
    // Without this check two runs in which the keys did nothing would agree and pass.
    QVERIFY(expected[1] != 5);
}

// Pages down, the pane shows the caret's line, pages on: a click at the caret's place
// in the view lands on the caret, far down the paragraph.
void TestPane::viewFollowsCaretIntoLongParagraph()
{
    TMemo *pane = Form1->Memo3;
    pane->setPlainText(longLine(longLineLength));
    pane->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(pane->hasFocus());
    pane->setCursorPosition(0);
    QTest::keyClick(pane, Qt::Key_Down);
    QTest::keyClick(pane, Qt::Key_Down);
    // The position after the first page, counted from the text's start, so the two lines moved
    // down before are included. It measures how many characters a page holds in whatever font the
    // platform has.
    const qsizetype onePage = [&] {
        QTest::keyClick(pane, Qt::Key_PageDown);
        return pane->cursorPosition();
    }();
    constexpr int pages = 60;
    // Starts at 1 because the first page was turned while measuring.
    for (int i = 1; i < pages; ++i)
        QTest::keyClick(pane, Qt::Key_PageDown);
    const qsizetype caret = pane->cursorPosition();
    // Half the distance is enough, because pages differ in how many characters they hold. If the
    // first page ended at 2,000, the caret would have to be past 2,000 × 60 / 2 = 60,000.
    QVERIFY2(caret > onePage * pages / 2, qPrintable(QString::number(caret)));

    const QRect shown = pane->cursorRect();
    // The caret's rectangle is in the viewport's coordinates, so it can be checked against the
    // viewport and clicked there. Were the view drawn from another place than the caret was
    // computed for, the click would land on a different character.
    QVERIFY(pane->viewport()->rect().contains(shown));
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, shown.center());
    QCOMPARE(pane->cursorPosition(), caret);
}

void TestPane::instructions_data()
{
    QTest::addColumn<QStringList>("before");

    QTest::newRow("after the initial text") << QStringList();
    QTest::newRow("after an HTML line") << QStringList{"BitBtn1"};
    // The second press has to leave one copy of the instructions. Since a write goes in front of
    // the old content, this holds just because the pane is cleared in between.
    QTest::newRow("pressed twice") << QStringList{"BitBtn2"};
    QTest::newRow("in automatic mode") << QStringList{"BitBtn4"};
}

void TestPane::instructions()
{
    QFETCH(QStringList, before);
    for (const QString &name : before)
        QTest::mouseClick(formtest::control(name), Qt::LeftButton);

    QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
    QCOMPARE(Form1->Memo3->toPlainText(), expected::instructions);
    // Counts the code page bytes, one for each character, and so guards the expected text itself
    // against an accidental change.
    QCOMPARE(codepage::fromUnicode(expected::instructions).size(), 412u);
    QVERIFY(Form1->Memo3->isVisible());
}

void TestPane::notice()
{
    hinweisen();
    QCOMPARE(Form1->Memo3->toPlainText(), expected::notice);
    QCOMPARE(expected::notice.size(), 77);
}

// The first line reads as bytes in which foreign characters are question marks. Content put
// together from such a read would lose them, so these rows hold characters outside the code page,
// and the expected text is always the writes in front of the untouched original.
void TestPane::ownContentSurvivesWrites_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArrayList>("writes");
    QTest::addColumn<QString>("written");

    QTest::newRow("Chinese") << "中文输入" << QByteArrayList{"x"} << "x";
    QTest::newRow("emoji beyond the basic plane") << "😀 und 🎉" << QByteArrayList{"ab"} << "ab";
    QTest::newRow("Greek and Cyrillic") << "Ωμέγα Привет" << QByteArrayList{"1", "2"} << "21";
    QTest::newRow("combining mark") << "e\u0301" << QByteArrayList{"z"} << "z";
    QTest::newRow("question mark written before a character that reads as one")
        << "中" << QByteArrayList{"?"} << "?";
    // The result "abab中" begins with the same letters as the old line, so a comparison of
    // beginnings alone cannot tell what was put in front.
    QTest::newRow("text that ends like the line begins") << "ab中" << QByteArrayList{"ab"} << "ab";
    QTest::newRow("several lines with a wrapped one") << longParagraph + "中\n日本\n"
                                                      << QByteArrayList{"vorn"} << "vorn";
    QTest::newRow("HTML line in front")
        << "Ω" << QByteArrayList{"<p><img src=\"a.gif\">"} << "<p><img src=\"a.gif\">";
}

void TestPane::ownContentSurvivesWrites()
{
    QFETCH(QString, typed);
    QFETCH(QByteArrayList, writes);
    QFETCH(QString, written);

    TMemo *pane = Form1->Memo3;
    pane->clear();
    pane->setFocus(Qt::MouseFocusReason);
    formtest::commitText(pane, typed);
    // Makes sure that the characters arrived whole before any write, so that a later mismatch can
    // be put down to the writes.
    QCOMPARE(pane->toPlainText(), typed);

    for (const QByteArray &text : writes)
        ausgeben(text.toStdString());
    QCOMPARE(pane->toPlainText(), written + typed);
}

void TestPane::programWritesAreNotUndone_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QKeySequence>("keys");

    const QKeySequence undo(Qt::CTRL | Qt::Key_Z);
    const QKeySequence undoThrice(Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_Z);
    const QKeySequence redo(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    // Each entry lists the buttons to click in order. For the notice the line is composed first,
    // then BitBtn4 switches to automatic mode, and the main switch is pressed again there.
    const std::pair<const char *, QStringList> writes[] = {
        {"the composed line", {"BitBtn1"}},
        {"the instructions", {"BitBtn2"}},
        {"the notice", {"BitBtn1", "BitBtn4", "BitBtn1"}},
        {"the line composed twice", {"BitBtn1", "BitBtn1"}},
    };
    // Crosses the four writes with the three key sequences, giving twelve rows. Undo three times
    // matters where several writes followed one another, as each could have left a step behind.
    for (const auto &[name, clicks] : writes) {
        QTest::addRow("undo after %s", name) << clicks << undo;
        QTest::addRow("undo thrice after %s", name) << clicks << undoThrice;
        QTest::addRow("redo after %s", name) << clicks << redo;
    }
}

// What the program wrote stays when the user asks for undo or redo, and the menu offers
// neither, as for text set into Qt's editors.
void TestPane::programWritesAreNotUndone()
{
    QFETCH(QStringList, clicks);
    QFETCH(QKeySequence, keys);
    TMemo *pane = Form1->Memo3;
    for (const QString &name : clicks)
        QTest::mouseClick(formtest::control(name), Qt::LeftButton);
    const QString written = pane->toPlainText();
    QVERIFY(!written.isEmpty());

    // The caller owns the menu, hence the unique_ptr. The actions are found by object name;
    // without an action of that name findChild returns null and the next line would dereference
    // it.
    const std::unique_ptr<QMenu> menu(pane->createStandardContextMenu());
    QVERIFY(!menu->findChild<QAction *>("edit-undo")->isEnabled());
    QVERIFY(!menu->findChild<QAction *>("edit-redo")->isEnabled());

    // The buttons had the focus after their clicks, so the pane gets it back by a click, as a user
    // would do it. That moves the caret but must not change the text.
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QTRY_VERIFY(pane->hasFocus());
    for (int i = 0; i < keys.count(); ++i)
        QTest::keyClick(pane, keys[i].key(), keys[i].keyboardModifiers());
    QCOMPARE(pane->toPlainText(), written);
}

void TestPane::userEditsStayUndoable_data()
{
    // Steps: "type:TEXT" at the text's end, "write:TEXT" through the write rule, "stop" for
    // the STOP button, "undo" and "redo" as keys.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("after");

    // The typed run is a single undo step: "Zeile und mehr" goes back to "Zeile" at once. In the
    // row with a second undo nothing is left to take back, since the write in front of the typing
    // is no step.
    QTest::newRow("typing after a write is undone back to it")
        << QStringList{"write:#", "write:Zeile", "type: und mehr", "undo"} << "Zeile";
    QTest::newRow("typing undone and redone")
        << QStringList{"write:#", "write:Zeile", "type: und mehr", "undo", "redo"}
        << "Zeile und mehr";
    QTest::newRow("undo stops at the write before the typing")
        << QStringList{"write:#", "write:Zeile", "type: und mehr", "undo", "undo"} << "Zeile";
    // The write cuts the history off. The undo after it finds no step, so both "vorn " and the
    // typed "eigen" stay.
    QTest::newRow("typing before a write stays when undoing after it")
        << QStringList{"write:#", "type:eigen", "write:vorn ", "undo"} << "vorn eigen";
    // Typing and undoing leave an empty pane with one step to redo. The write drops that step, so
    // redo does not bring "eigen" back beside "neu".
    QTest::newRow("a write forgets what was undone before it")
        << QStringList{"write:#", "type:eigen", "undo", "write:neu", "redo"} << "neu";
    QTest::newRow("clearing is not undone")
        << QStringList{"write:#", "type:eigen", "write:#", "undo"} << "";
    QTest::newRow("typing after the instructions is undone back to them")
        << QStringList{"stop", "type: Danke.", "undo"} << expected::instructions;
    QTest::newRow("the initial text is not undone") << QStringList{"undo"} << expected::paneText;
}

// Between two writes of the program, the user's own edits are undone and redone as usual.
void TestPane::userEditsStayUndoable()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, after);
    TMemo *pane = Form1->Memo3;
    pane->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(pane->hasFocus());

    for (const QString &step : steps) {
        if (step.startsWith("type:")) {
            // A program write may leave the caret anywhere, so it is sent to the text's end first.
            // mid(5) takes off "type:" and keeps a leading blank, which the steps use to separate
            // words.
            QTest::keyClick(pane, Qt::Key_End, Qt::ControlModifier);
            formtest::typeKeys(pane, step.mid(5));
        } else if (step.startsWith("write:")) {
            // toStdString() gives UTF-8, while a write takes code page bytes. Both agree for ASCII
            // alone, so the texts of write steps have to stay within it.
            ausgeben(step.mid(6).toStdString());
        } else if (step == "stop") {
            // Calls the handler directly instead of clicking the button, so the focus stays in the
            // pane for the keys that follow.
            Form1->BitBtn2Click();
        } else {
            // Whatever is not one of the steps above ends up here, and anything but "undo" is sent
            // as redo, so a misspelt step would pass unnoticed as a redo.
            QTest::keyClick(pane, Qt::Key_Z,
                            step == "undo" ? Qt::ControlModifier
                                           : Qt::ControlModifier | Qt::ShiftModifier);
        }
    }
    QCOMPARE(pane->toPlainText(), after);
}

// An ordinary text: paragraphs, wraps at blanks and in a word wider than the pane.
const QString ordinaryText =
    QStringLiteral("Sie finden hier drei Eingabe-Zeilen. Die Oberste ist der zu setzende Text. "
                   "Die zweite Zeile ist optional: hier geben Sie einen Link ein, der beim "
                   "Anklicken der Zeile aktiviert wird.\n\nkurz\n") +
    QString(200, u'x') + QStringLiteral(" Grüße, Öl & <a href=x>!\n") +
    QStringLiteral("Ein Absatz, der viel breiter ist als das Feld. ").repeated(30);

void TestPane::keysAsInPlainTextEdit_data()
{
    QTest::addColumn<QKeySequence>("keys");

    QTest::newRow("down twice") << QKeySequence(Qt::Key_Down, Qt::Key_Down);
    QTest::newRow("down, then up") << QKeySequence(Qt::Key_Down, Qt::Key_Down, Qt::Key_Up);
    QTest::newRow("end of a wrapped line") << QKeySequence(Qt::Key_Down, Qt::Key_End);
    QTest::newRow("start of a line") << QKeySequence(Qt::Key_Down, Qt::Key_Right, Qt::Key_Home);
    QTest::newRow("selecting lines with shift") << QKeySequence(
        QKeyCombination(Qt::Key_Right), Qt::SHIFT | Qt::Key_Down, Qt::SHIFT | Qt::Key_Down);
    QTest::newRow("selecting to the line's end") << QKeySequence(Qt::SHIFT | Qt::Key_End);
    QTest::newRow("right, left and across a line break")
        << QKeySequence(Qt::Key_Right, Qt::Key_Left, Qt::Key_End, Qt::Key_Right);
    QTest::newRow("words forward") << QKeySequence(
        Qt::CTRL | Qt::Key_Right, Qt::CTRL | Qt::Key_Right, Qt::CTRL | Qt::Key_Right);
    QTest::newRow("words back") << QKeySequence(QKeyCombination(Qt::Key_End),
                                                Qt::CTRL | Qt::Key_Left, Qt::CTRL | Qt::Key_Left);
    QTest::newRow("selecting words")
        << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right, Qt::CTRL | Qt::SHIFT | Qt::Key_Right);
    QTest::newRow("to the text's end and start")
        << QKeySequence(Qt::CTRL | Qt::Key_End, Qt::CTRL | Qt::Key_Home, Qt::CTRL | Qt::Key_End);
    QTest::newRow("selecting to the text's end")
        << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_End);
    // From 5, two steps with Shift select up to 7. Right then puts the caret at 7 and not at 8; in
    // the next row Left goes to 5 and not to 4.
    QTest::newRow("a selection collapses to its end") << QKeySequence(
        Qt::SHIFT | Qt::Key_Right, Qt::SHIFT | Qt::Key_Right, QKeyCombination(Qt::Key_Right));
    QTest::newRow("a selection collapses to its start") << QKeySequence(
        Qt::SHIFT | Qt::Key_Right, Qt::SHIFT | Qt::Key_Right, QKeyCombination(Qt::Key_Left));
    QTest::newRow("down through short paragraphs")
        << QKeySequence(Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down);
    QTest::newRow("page down and up")
        << QKeySequence(Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_PageUp);
    QTest::newRow("page down, selecting") << QKeySequence(Qt::SHIFT | Qt::Key_PageDown);
    QTest::newRow("page up from the end")
        << QKeySequence(QKeyCombination(Qt::CTRL | Qt::Key_End), QKeyCombination(Qt::Key_PageUp),
                        QKeyCombination(Qt::Key_PageUp), QKeyCombination(Qt::Key_PageUp));
    QTest::newRow("page down past the end")
        << QKeySequence(Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_Up);
    // End sets the column at the line's right end. The steps down should return to it after
    // passing shorter lines, so the wanted column has to be kept apart from the caret's place.
    QTest::newRow("down, keeping the column")
        << QKeySequence(Qt::Key_End, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down);
}

// The caret moves through a text of usual length as in Qt's plain text edit.
void TestPane::keysAsInPlainTextEdit()
{
    QFETCH(QKeySequence, keys);
    TMemo *pane = Form1->Memo3;
    pane->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(pane->hasFocus());
    pane->setPlainText(ordinaryText);
    pane->setCursorPosition(5);
    // The reference editor is made like the pane but gets its text and selection separately. Both
    // have to start from the same state, or the comparison after the first key would already fail.
    const std::unique_ptr<QPlainTextEdit> edit = plaintextreference::like(*pane);
    edit->setPlainText(ordinaryText);
    plaintextreference::setSelection(*edit, 5, 5);

    // Both editors get the same key and are compared at once, so a failure shows at the first key
    // where they part and not at the end of the sequence.
    for (int i = 0; i < keys.count(); ++i) {
        QTest::keyClick(pane, keys[i].key(), keys[i].keyboardModifiers());
        QTest::keyClick(edit.get(), keys[i].key(), keys[i].keyboardModifiers());
        QCOMPARE(plaintextreference::selectionOf(*pane), plaintextreference::selectionOf(*edit));
        // The view's offset is rounded once more in Qt's editor, a pixel at most.
        const QRect caret = pane->cursorRect();
        const QRect expected = edit->cursorRect();
        QCOMPARE(caret.left(), expected.left());
        QCOMPARE(caret.width(), expected.width());
        QVERIFY2(std::abs(caret.top() - expected.top()) <= 1,
                 qPrintable(QString::number(caret.top())));
    }
    // The view has followed the caret as Qt's editor's view follows it.
    pane->setCursorWidth(0);
    edit->setCursorWidth(0);
    // Positions alone would not show differences in wrapping or scrolling away from the caret, so
    // the whole widgets are compared pixel by pixel. Both carets are hidden for it, since one
    // could be blinking while the other is not drawn.
    const QString difference =
        buttonpixels::firstDifference(pane->grab().toImage().convertToFormat(QImage::Format_RGB32),
                                      edit->grab().toImage().convertToFormat(QImage::Format_RGB32));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// The ordinary text in the pane and in a plain text edit like it, the caret in both at 3.
static std::unique_ptr<QPlainTextEdit> withOrdinaryText(TMemo &pane)
{
    pane.setPlainText(ordinaryText);
    pane.setCursorPosition(3);
    std::unique_ptr<QPlainTextEdit> edit = plaintextreference::like(pane);
    edit->setPlainText(ordinaryText);
    // The shared start at 3 counts for gestures with Shift, which extend the selection from there.
    // The returned editor belongs to the caller and has to live until both selections are
    // compared.
    plaintextreference::setSelection(*edit, 3, 3);
    return edit;
}

void TestPane::mouseAsInPlainTextEdit_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("gesture");

    const QList<QPoint> points = {{150, 12}, {40, 60}, {700, 30}, {2, 2}, {300, 230}};
    // Five points and six gestures give thirty rows. For "drag" and "word drag" the point is where
    // the gesture ends; they start at fixed places of their own.
    for (const QPoint &point : points) {
        for (const char *gesture :
             {"click", "shift click", "double click", "drag", "triple click", "word drag"})
            QTest::addRow("%s at (%d, %d)", gesture, point.x(), point.y()) << point << gesture;
    }
}

void TestPane::wordDragAsInPlainTextEdit_data()
{
    QTest::addColumn<QPoint>("to");

    QTest::newRow("within the word") << QPoint(205, 26);
    QTest::newRow("to the left on its line") << QPoint(40, 25);
    QTest::newRow("to the right on its line") << QPoint(330, 22);
    QTest::newRow("up a line") << QPoint(150, 8);
    QTest::newRow("down to a blank line") << QPoint(260, 45);
    QTest::newRow("to the top left corner") << QPoint(2, 2);
}

// A double click held and dragged grows the selection by words as in Qt's plain text edit.
void TestPane::wordDragAsInPlainTextEdit()
{
    QFETCH(QPoint, to);
    TMemo *pane = Form1->Memo3;
    const std::unique_ptr<QPlainTextEdit> edit = withOrdinaryText(*pane);

    const QPoint from(200, 25);
    // The whole gesture is played on the pane and then on the editor. Interleaving the two would
    // mix the presses and releases of one pointer between two widgets.
    for (QWidget *view : {pane->viewport(), edit->viewport()}) {
        QTest::mouseDClick(view, Qt::LeftButton, {}, from);
        // Four even moves, the last exactly on the target. Towards (40, 25) they go through x =
        // 160, 120, 80 and 40, so the selection has to grow and shrink correctly on the way as
        // well.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(view, from + (to - from) * step / 4);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    }
    QCOMPARE(plaintextreference::selectionOf(*pane), plaintextreference::selectionOf(*edit));
}

// Clicks, double clicks and drags select as in Qt's plain text edit.
void TestPane::mouseAsInPlainTextEdit()
{
    QFETCH(QPoint, at);
    QFETCH(QString, gesture);
    TMemo *pane = Form1->Memo3;
    const std::unique_ptr<QPlainTextEdit> edit = withOrdinaryText(*pane);

    for (QWidget *view : {pane->viewport(), edit->viewport()}) {
        if (gesture == "click") {
            QTest::mouseClick(view, Qt::LeftButton, {}, at);
        } else if (gesture == "shift click") {
            QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, at);
        } else if (gesture == "double click") {
            QTest::mouseDClick(view, Qt::LeftButton, {}, at);
        } else if (gesture == "triple click") {
            // A click at the same place right after a double click counts as the third of a triple
            // click. Nothing that takes time may come between the two.
            QTest::mouseDClick(view, Qt::LeftButton, {}, at);
            QTest::mouseClick(view, Qt::LeftButton, {}, at);
        } else if (gesture == "word drag") {
            QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(200, 50));
            // Goes halfway first: towards (300, 230) that is (250, 140). The word clicked at (200,
            // 50) stays the selection's fixed part.
            QTest::mouseMove(view, (QPoint(200, 50) + at) / 2);
            QTest::mouseMove(view, at);
            QTest::mouseRelease(view, Qt::LeftButton, {}, at);
        } else {
            QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 30));
            QTest::mouseMove(view, (QPoint(100, 30) + at) / 2);
            QTest::mouseMove(view, at);
            QTest::mouseRelease(view, Qt::LeftButton, {}, at);
        }
    }
    QCOMPARE(plaintextreference::selectionOf(*pane), plaintextreference::selectionOf(*edit));
}

void TestPane::editingAsInPlainTextEdit_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QKeySequence>("keys");

    QTest::newRow("Enter in a word") << 7 << 7 << QKeySequence(Qt::Key_Return);
    QTest::newRow("Backspace over a line break") << 167 << 167 << QKeySequence(Qt::Key_Backspace);
    QTest::newRow("Delete over a line break") << 166 << 166 << QKeySequence(Qt::Key_Delete);
    QTest::newRow("Delete a selection") << 10 << 40 << QKeySequence(Qt::Key_Delete);
    QTest::newRow("Backspace at the start") << 0 << 0 << QKeySequence(Qt::Key_Backspace);
    // The selection runs backwards, from 40 to 10. The first letter replaces it and the second
    // follows behind, so the two letters stand where the 30 characters were.
    QTest::newRow("typing over a selection") << 40 << 10 << QKeySequence(Qt::Key_A, Qt::Key_B);
    QTest::newRow("a word back deleted") << 20 << 20 << QKeySequence(Qt::CTRL | Qt::Key_Backspace);
    QTest::newRow("typing undone")
        << 20 << 20
        << QKeySequence(QKeyCombination(Qt::Key_A), QKeyCombination(Qt::Key_B),
                        Qt::CTRL | Qt::Key_Z);
    QTest::newRow("deleting undone and redone")
        << 20 << 20
        << QKeySequence(QKeyCombination(Qt::Key_Backspace), QKeyCombination(Qt::Key_Backspace),
                        Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}

// Typing, Enter, Backspace, Delete, undo and redo change the text as in Qt's editor.
void TestPane::editingAsInPlainTextEdit()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QKeySequence, keys);
    TMemo *pane = Form1->Memo3;
    pane->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(pane->hasFocus());
    pane->setPlainText(ordinaryText);
    pane->setSelection(anchor, position);
    const std::unique_ptr<QPlainTextEdit> edit = plaintextreference::like(*pane);
    edit->setPlainText(ordinaryText);
    plaintextreference::setSelection(*edit, anchor, position);

    // Text and caret are compared after every key, so intermediate states count too, such as the
    // one between an undo and a redo. The anchor is not compared here.
    for (int i = 0; i < keys.count(); ++i) {
        QTest::keyClick(pane, keys[i].key(), keys[i].keyboardModifiers());
        QTest::keyClick(edit.get(), keys[i].key(), keys[i].keyboardModifiers());
        QCOMPARE(pane->toPlainText(), edit->toPlainText());
        QCOMPARE(pane->cursorPosition(), edit->textCursor().position());
    }
}

// What the main switch writes is copied byte for byte, and held one byte per character.
void TestPane::composedLineCopiedWhole()
{
    // A no-break space is its own picture: copied as a blank, the line would name another.
    Form1->Edit1->setText(QStringLiteral("Grüße aus Köln, ÄÖÜ € ß!\u00A0").repeated(4'000));
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    TMemo *pane = Form1->Memo3;
    QVERIFY(pane->holdsBytes());
    // One character per byte: the pane's length and the byte count of the composed line agree,
    // which would fail if a byte were dropped or widened to two characters on the way in.
    QCOMPARE(pane->length(), qsizetype(zeile.size()));
    // The input has 25 × 4,000 = 100,000 characters, so the line takes more than 40 bytes for each
    // on average. The bound makes sure that the copy below deals with a really long line.
    QVERIFY(zeile.size() > 4'000'000);

    pane->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(pane->hasFocus());
    QTest::keySequence(pane, QKeySequence::SelectAll);
    QTest::keySequence(pane, QKeySequence::Copy);
    QVERIFY(codepage::fromUnicode(QApplication::clipboard()->text()) == zeile);
}

// The first character outside the code page turns the text into UTF-16, which keeps it
// and all around it as they are, and the shown lines go on as before.
void TestPane::characterOutsideCodePageIntoLongLine()
{
    TMemo *pane = Form1->Memo3;
    const QString line = longLine(longLineLength);
    pane->setPlainText(line);
    // A precondition: the text lies wholly in the code page, ü and ß included, so it is held as
    // bytes. Otherwise the check after typing would prove no change.
    QVERIFY(pane->holdsBytes());
    const std::string firstLine = pane->Lines[0];
    pane->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(pane->hasFocus());
    constexpr qsizetype middle = longLineLength / 2;
    pane->setCursorPosition(middle);

    // The first character forces the change to UTF-16 in the middle of the text, and the next two
    // are added to the text already changed.
    formtest::commitText(pane, QStringLiteral("中"));
    formtest::typeKeys(pane, QStringLiteral("Ω😀"));
    QVERIFY(!pane->holdsBytes());
    const QString expected = line.left(middle) + QStringLiteral("中Ω😀") + line.mid(middle);
    QVERIFY(pane->toPlainText() == expected);
    // Positions count UTF-16 units: 中 and Ω take one each and the emoji two, four in all.
    QCOMPARE(pane->cursorPosition(), middle + 4);
    QCOMPARE(std::string(pane->Lines[0]), firstLine);
    QVERIFY(pane->viewport()->rect().contains(pane->cursorRect()));

    QTest::keySequence(pane, QKeySequence::SelectAll);
    QTest::keySequence(pane, QKeySequence::Copy);
    QVERIFY(QApplication::clipboard()->text() == expected);
}

// A line break typed far down a long line splits it there, and Backspace joins it again;
// the view follows the caret, and the pane's first line stays.
void TestPane::lineBreakInTheMiddleOfLongLine()
{
    TMemo *pane = Form1->Memo3;
    const QString line = longLine(longLineLength);
    pane->setPlainText(line);
    const std::string firstLine = pane->Lines[0];
    pane->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(pane->hasFocus());
    constexpr qsizetype middle = longLineLength / 2;
    pane->setCursorPosition(middle);

    QTest::keyClick(pane, Qt::Key_Return);
    // The caret's place lies inside a tag, where no blank allows a wrap. The break must appear
    // exactly there, with no character lost or added around it.
    QVERIFY(pane->toPlainText() == line.left(middle) + u'\n' + line.mid(middle));
    QCOMPARE(pane->cursorPosition(), middle + 1);
    QVERIFY(pane->viewport()->rect().contains(pane->cursorRect()));
    // The caret is at the start of the new paragraph's first line.
    QCOMPARE(pane->cursorRect().left(), 4);

    QTest::keyClick(pane, Qt::Key_Backspace);
    QVERIFY(pane->toPlainText() == line);
    // Adding and removing the break stays within the code page, so the text is still held as
    // bytes, unlike after a foreign character.
    QVERIFY(pane->holdsBytes());
    QCOMPARE(pane->cursorPosition(), middle);
    QVERIFY(pane->viewport()->rect().contains(pane->cursorRect()));
    QCOMPARE(std::string(pane->Lines[0]), firstLine);
}

namespace {

// What the sender of a drag learns from the target: whether each stage was accepted and which
// action was taken. The defaulted comparison lets QCOMPARE check the pane's answers against Qt's
// in one go.
struct DropAnswer
{
    bool entered = false;
    bool moved = false;
    bool dropped = false;
    Qt::DropAction action = Qt::IgnoreAction;
    bool operator==(const DropAnswer &) const = default;
};

// QCOMPARE finds this through the argument's namespace and prints its result on failure. Qt Test
// frees the string with delete[], so it has to come from qstrdup and not from a local buffer.
char *toString(const DropAnswer &answer)
{
    return qstrdup(QByteArray("entered %1, moved %2, dropped %3, action %4")
                       .replace("%1", answer.entered ? "yes" : "no")
                       .replace("%2", answer.moved ? "yes" : "no")
                       .replace("%3", answer.dropped ? "yes" : "no")
                       .replace("%4", QByteArray::number(int(answer.action)))
                       .constData());
}

// A drag from elsewhere enters the view, moves over it to the point and stops there; the
// view is looked at while the drag is over it, before the drop.
DropAnswer dragOnto(QWidget *view, const QMimeData &data, QPoint at, Qt::DropActions actions,
                    Qt::KeyboardModifiers modifiers, const std::function<void()> &whileOver = {})
{
    DropAnswer answer;
    // The enter event has to come first: QApplication remembers the widget that accepts it and
    // passes the later move and drop on to that one. Acceptance is read from each event after it
    // was handled, as the events are sent synchronously.
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(view, &enter);
    answer.entered = enter.isAccepted();
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(view, &move);
    answer.moved = move.isAccepted();
    if (whileOver)
        whileOver();
    QDropEvent drop(at, actions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(view, &drop);
    answer.dropped = drop.isAccepted();
    answer.action = drop.dropAction();
    return answer;
}

// Renders the whole widget, frame included. RGB32 has no alpha channel, so images from the two
// editors can be compared without differences in transparency.
QImage shown(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The drag a press and a move in the view began: the offscreen platform ends it at once,
// and it lives until the event loop runs again.
QDrag *startedDrag(QWidget *view)
{
    // Gives null when no drag was begun, so callers check it first. As the drag goes once the
    // event loop runs, nothing that waits may stand between the mouse move and its use.
    return view->findChild<QDrag *>();
}

} // namespace

void TestPane::dropAsInPlainTextEdit_data()
{
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("actions");
    QTest::addColumn<int>("modifiers");
    // False where the pane's caret after undo differs from Qt's by intent. Text and answers must
    // agree in those rows too.
    QTest::addColumn<bool>("undoneAsQt");

    const int moveOrCopy = Qt::MoveAction | Qt::CopyAction;
    QTest::newRow("a word into a line")
        << "Wort " << QPoint(150, 12) << 3 << 3 << moveOrCopy << 0 << true;
    QTest::newRow("below the last line, at the text's end")
        << "Ende" << QPoint(300, 2000) << 3 << 3 << moveOrCopy << 0 << true;
    QTest::newRow("into the top margin, at the text's start")
        << "Anfang" << QPoint(40, 1) << 3 << 3 << moveOrCopy << 0 << false;
    QTest::newRow("right of a short line")
        << "rechts" << QPoint(700, 60) << 3 << 3 << moveOrCopy << 0 << true;
    // The text holds \r\n, \r and \n once each. The pair is one break, so four short lines have to
    // come out.
    QTest::newRow("every kind of line break")
        << "eins\r\nzwei\rdrei\nvier" << QPoint(40, 60) << 3 << 3 << moveOrCopy << 0 << true;
    QTest::newRow("characters outside the code page")
        << "中文 😀 Ω" << QPoint(150, 12) << 3 << 3 << moveOrCopy << 0 << true;
    QTest::newRow("away from a selection, which goes")
        << "neu" << QPoint(300, 230) << 10 << 40 << moveOrCopy << 0 << true;
    QTest::newRow("onto a selection, from elsewhere")
        << "neu" << QPoint(150, 12) << 40 << 10 << moveOrCopy << 0 << true;
    QTest::newRow("a move offered alone")
        << "nur" << QPoint(150, 12) << 3 << 3 << int(Qt::MoveAction) << 0 << true;
    QTest::newRow("a copy with Ctrl")
        << "Kopie" << QPoint(150, 12) << 10 << 40 << moveOrCopy << int(Qt::ControlModifier) << true;
    QTest::newRow("empty text is refused")
        << "" << QPoint(150, 12) << 3 << 3 << moveOrCopy << 0 << true;
    QTest::newRow("no text at all is refused")
        << QString() << QPoint(150, 12) << 3 << 3 << moveOrCopy << 0 << true;
}

// Text dragged in from elsewhere lands as in Qt's plain text edit: where the drop is, with
// the caret after it, one undo step, the same answer to the drag.
void TestPane::dropAsInPlainTextEdit()
{
    QFETCH(QString, dropped);
    QFETCH(QPoint, at);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(int, actions);
    QFETCH(int, modifiers);
    QFETCH(bool, undoneAsQt);

    QMimeData data;
    // A null string stands for data without any text, an empty one for text of no length. Both are
    // to be refused, but on different grounds: one lacks the format, the other has nothing to
    // insert.
    if (dropped.isNull())
        data.setData(QStringLiteral("image/png"), QByteArray("\\x89PNG"));
    else
        data.setText(dropped);

    TMemo *pane = Form1->Memo3;
    pane->setPlainText(ordinaryText);
    pane->setSelection(anchor, position);
    const std::unique_ptr<QPlainTextEdit> edit = plaintextreference::like(*pane);
    edit->setPlainText(ordinaryText);
    plaintextreference::setSelection(*edit, anchor, position);

    const auto dropActions = Qt::DropActions(actions);
    const auto dropModifiers = Qt::KeyboardModifiers(modifiers);
    const DropAnswer answer = dragOnto(pane->viewport(), data, at, dropActions, dropModifiers);
    const DropAnswer expected = dragOnto(edit->viewport(), data, at, dropActions, dropModifiers);
    QCOMPARE(answer, expected);
    QCOMPARE(pane->toPlainText(), edit->toPlainText());
    QCOMPARE(plaintextreference::selectionOf(*pane), plaintextreference::selectionOf(*edit));
    // A refused drop must not leave an empty undo step behind, and an accepted one must leave one
    // to take back.
    QCOMPARE(pane->isUndoAvailable(), edit->document()->isUndoAvailable());

    // The caret stands behind the inserted text, so taking off the growth in length gives the
    // place of the drop. For "Anfang" at the start that is 6 - 6 = 0. It has to be computed before
    // undo shortens the text again.
    const qsizetype dropPoint = pane->cursorPosition() - (pane->length() - ordinaryText.size());
    pane->undo();
    edit->undo();
    QCOMPARE(pane->toPlainText(), ordinaryText);
    QCOMPARE(edit->toPlainText(), ordinaryText);
    // Qt's document puts the caret of an insertion undone at the text's start further on,
    // at the next paragraph but one; the pane leaves it where the text went.
    if (answer.dropped && !undoneAsQt)
        QCOMPARE(pane->cursorPosition(), dropPoint);
    else
        QCOMPARE(pane->cursorPosition(), edit->textCursor().position());
    pane->redo();
    edit->redo();
    QCOMPARE(pane->toPlainText(), edit->toPlainText());
    QCOMPARE(pane->cursorPosition(), edit->textCursor().position());
}

void TestPane::dropCaretAsInPlainTextEdit_data()
{
    QTest::addColumn<QPoint>("at");

    for (const QPoint &point : QList<QPoint>{{150, 12}, {40, 60}, {700, 30}, {2, 2}, {300, 230}})
        QTest::addRow("over (%d, %d)", point.x(), point.y()) << point;
}

// While a drag is over the pane, the caret stands where the drop would go, as in Qt's
// editor, and goes when the drag leaves.
void TestPane::dropCaretAsInPlainTextEdit()
{
    QFETCH(QPoint, at);
    QMimeData data;
    data.setText(QStringLiteral("Wort"));

    TMemo *pane = Form1->Memo3;
    pane->setPlainText(ordinaryText);
    // The selection has to survive the drag passing over: it is part of the picture taken before,
    // which must look the same once the drag has left.
    pane->setSelection(10, 40);
    const std::unique_ptr<QPlainTextEdit> edit = plaintextreference::like(*pane);
    edit->setPlainText(ordinaryText);
    plaintextreference::setSelection(*edit, 10, 40);
    const QImage before = shown(pane);

    // One drag at a time, as the application knows only one target.
    const auto over = [&](QWidget *view, QImage *whileOver, QImage *after) {
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(view, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(view, &move);
        *whileOver = shown(view->parentWidget());
        QDragLeaveEvent leave;
        QApplication::sendEvent(view, &leave);
        *after = shown(view->parentWidget());
    };
    QImage whileOver, after, expectedWhileOver, expectedAfter;
    over(pane->viewport(), &whileOver, &after);
    over(edit->viewport(), &expectedWhileOver, &expectedAfter);
    // Shows that the drop caret is drawn at all, as equal pictures from both editors would not
    // prove it.
    QVERIFY(whileOver != before);
    QString difference = buttonpixels::firstDifference(whileOver, expectedWhileOver);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    difference = buttonpixels::firstDifference(after, expectedAfter);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(after, before);
    QCOMPARE(pane->toPlainText(), ordinaryText);
}

void TestPane::pressInSelectionAsInPlainTextEdit_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<int>("modifiers");

    // The selection holds "finden hier drei Eingabe" of the first line.
    const int distance = QApplication::startDragDistance();
    // The two rows lie on either side of the threshold: one pixel beyond the platform's drag
    // distance and exactly on it. With a distance of 10 the pointer goes to 111 or to 110.
    QTest::newRow("moved far enough in the selection")
        << 4 << 28 << QPoint(100, 12) << QPoint(100 + distance + 1, 12) << 0;
    QTest::newRow("moved just the drag distance")
        << 4 << 28 << QPoint(100, 12) << QPoint(100 + distance, 12) << 0;
    QTest::newRow("moved down to the next lines")
        << 28 << 4 << QPoint(120, 12) << QPoint(300, 60) << 0;
    // The point (-1, -1) is a marker, not a place. The test replaces it by the caret's position at
    // the selection's start, which depends on the font.
    QTest::newRow("pressed at the selection's start")
        << 4 << 28 << QPoint(-1, -1) << QPoint(200, 60) << 0;
    QTest::newRow("pressed outside the selection")
        << 4 << 28 << QPoint(300, 12) << QPoint(400, 60) << 0;
    QTest::newRow("pressed in the selection with Shift")
        << 4 << 28 << QPoint(100, 12) << QPoint(200, 60) << int(Qt::ShiftModifier);
    QTest::newRow("pressed in the selection with Ctrl")
        << 4 << 28 << QPoint(100, 12) << QPoint(200, 60) << int(Qt::ControlModifier);
    QTest::newRow("no selection") << 4 << 4 << QPoint(100, 12) << QPoint(200, 60) << 0;
}

// A press in the selection keeps it, a move far enough drags it and a release places the
// caret, as in Qt's editor, whose drag the offscreen platform ends at once as well.
void TestPane::pressInSelectionAsInPlainTextEdit()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QPoint, press);
    QFETCH(QPoint, move);
    QFETCH(int, modifiers);

    TMemo *pane = Form1->Memo3;
    pane->setPlainText(ordinaryText);
    pane->setSelection(anchor, position);
    const std::unique_ptr<QPlainTextEdit> edit = plaintextreference::like(*pane);
    edit->setPlainText(ordinaryText);
    plaintextreference::setSelection(*edit, anchor, position);
    // To find the pixel where the selection starts, the caret is put there and its rectangle read.
    // That drops the selection, so it is set again before the press. The reference editor is
    // pressed at the same point.
    if (press == QPoint(-1, -1)) {
        pane->setCursorPosition(std::min(anchor, position));
        press = pane->cursorRect().center();
        pane->setSelection(anchor, position);
    }

    const auto keyboard = Qt::KeyboardModifiers(modifiers);
    // Press, move and release each go to both editors before the selections are compared, so a
    // difference shows at the stage where it arises. The move alone tells a drag of the text from
    // a new selection.
    for (QWidget *view : {pane->viewport(), edit->viewport()})
        QTest::mousePress(view, Qt::LeftButton, keyboard, press);
    QCOMPARE(plaintextreference::selectionOf(*pane), plaintextreference::selectionOf(*edit));
    for (QWidget *view : {pane->viewport(), edit->viewport()})
        QTest::mouseMove(view, move);
    QCOMPARE(plaintextreference::selectionOf(*pane), plaintextreference::selectionOf(*edit));
    for (QWidget *view : {pane->viewport(), edit->viewport()})
        QTest::mouseRelease(view, Qt::LeftButton, keyboard, move);
    QCOMPARE(plaintextreference::selectionOf(*pane), plaintextreference::selectionOf(*edit));
    // The drag offers a move, yet ended without a drop, so no text may have been taken out.
    QCOMPARE(pane->toPlainText(), ordinaryText);
}

// What a drag of the selection offers: the selected text as plain text, to be moved by
// default or copied; a drag-select would have changed the selection instead.
void TestPane::dragOffersTheSelection()
{
    TMemo *pane = Form1->Memo3;
    pane->setPlainText(ordinaryText);
    pane->setSelection(4, 28);
    QWidget *view = pane->viewport();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 12));
    QTest::mouseMove(view, QPoint(300, 60));

    // The selection is still 4 to 28 after the move, which shows that the text was picked up and
    // not selected anew up to the pointer.
    QCOMPARE(plaintextreference::selectionOf(*pane), (QList<qsizetype>{4, 28}));
    QDrag *drag = startedDrag(view);
    QVERIFY(drag);
    QCOMPARE(drag->supportedActions(), Qt::CopyAction | Qt::MoveAction);
    QCOMPARE(drag->defaultAction(), Qt::MoveAction);
    QVERIFY(drag->mimeData()->hasText());
    QCOMPARE(drag->mimeData()->text(), ordinaryText.mid(4, 24));
}

// A drag's text refers to the pane's until the pane changes, and then is what was dragged,
// for every drag a target may still ask.
void TestPane::finishedDragsKeepTheirText()
{
    TMemo *pane = Form1->Memo3;
    pane->setPlainText(ordinaryText);
    QWidget *view = pane->viewport();
    // A QPointer turns null when its drag is deleted, so the check further down proves that both
    // drags still exist when their text is asked for.
    QList<QPointer<QDrag>> drags;
    for (const auto &[anchor, position] : {std::pair{4, 28}, std::pair{37, 40}}) {
        pane->setSelection(anchor, position);
        pane->setCursorPosition(anchor);
        // The caret's rectangle at the anchor marks the selection's left edge. Four pixels further
        // right the press falls inside the selected text, even for the three letters from 37 to
        // 40.
        const QPoint press = pane->cursorRect().center() + QPoint(4, 0);
        pane->setSelection(anchor, position);
        QTest::mousePress(view, Qt::LeftButton, {}, press);
        QTest::mouseMove(view, press + QPoint(0, 40));
        QTest::mouseRelease(view, Qt::LeftButton, {}, press + QPoint(0, 40));
        const QList<QDrag *> started = view->findChildren<QDrag *>();
        // The earlier drag has to be still there, so the count grows by one each time, and the
        // newest child is the last in the list.
        QCOMPARE(started.size(), drags.size() + 1);
        drags << started.last();
    }
    // Changing the pane after both drags is the point of the test: from here on their text can no
    // longer be read from the pane and must be what was selected at the time, "finden hier drei
    // Eingabe" and "Die".
    pane->setPlainText(QStringLiteral("ganz anders"));
    QVERIFY(drags[0] && drags[1]);
    QCOMPARE(drags[0]->mimeData()->text(), ordinaryText.mid(4, 24));
    QCOMPARE(drags[1]->mimeData()->text(), ordinaryText.mid(37, 3));
}

// A drag held near the bottom scrolls the view down line by line and near the top back
// up; a drop lands where the pointer is in the scrolled view, where a click would.
void TestPane::dragScrollsNearTheEdges()
{
    TMemo *pane = Form1->Memo3;
    pane->setPlainText(ordinaryText);
    QWidget *view = pane->viewport();
    // The caret is at the text's start, so this is its height in the unscrolled view, against
    // which the scrolling is measured below.
    const int top = pane->cursorRect().top();
    QMimeData data;
    data.setText(QStringLiteral("|"));
    // Sends one event of the given kind and tells whether it was accepted. Any kind other than
    // enter and drop is sent as a move.
    const auto dragTo = [&](QPoint at, QEvent::Type type) {
        if (type == QEvent::DragEnter) {
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(view, &enter);
            return enter.isAccepted();
        }
        if (type == QEvent::Drop) {
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(view, &drop);
            return drop.isAccepted();
        }
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(view, &move);
        return move.isAccepted();
    };
    // The caret stays in the text while the view moves, so its top tells how far the view has
    // scrolled: 50 pixels down make it 50 less.
    const auto caretAtStartShown = [&] { return pane->cursorRect().top(); };

    const QPoint nearBottom(300, view->height() - 5);
    QVERIFY(dragTo(nearBottom, QEvent::DragEnter));
    QVERIFY(dragTo(nearBottom, QEvent::DragMove));
    // Waiting lets the event loop run, as the scrolling goes on while the pointer rests and needs
    // no further move. More than 40 pixels have to be covered, or the caret has left the view.
    QTRY_VERIFY(pane->cursorRect().isEmpty() || caretAtStartShown() < top - 40);
    const QPoint middle(300, view->height() / 2);
    // Takes the pointer away from the edge, so that the view stands still. The click at the same
    // point then tells which position the drop has to hit in the scrolled view.
    QVERIFY(dragTo(middle, QEvent::DragMove));
    QTest::mouseClick(view, Qt::LeftButton, {}, middle);
    const qsizetype clicked = pane->cursorPosition();
    QVERIFY(clicked > 0);
    QVERIFY(dragTo(middle, QEvent::Drop));
    QCOMPARE(pane->toPlainText(), ordinaryText.left(clicked) + u'|' + ordinaryText.mid(clicked));

    pane->setCursorPosition(0);
    const QPoint nearTop(300, 5);
    QVERIFY(dragTo(nearTop, QEvent::DragEnter));
    QVERIFY(dragTo(nearTop, QEvent::DragMove));
    QTRY_COMPARE(caretAtStartShown(), top);
    // The second drag ends without a drop, so the leave event closes it before the form is
    // destroyed.
    QDragLeaveEvent leave;
    QApplication::sendEvent(view, &leave);
}

// A long line's whole selection dragged into an input line arrives there as the input
// line takes text, and dropped back into the pane it goes in as it was held.
void TestPane::longSelectionDraggedIntoInputLineAndPane()
{
    TMemo *pane = Form1->Memo3;
    const QString line = longLine(longLineLength);
    pane->setPlainText(line);
    pane->selectAll();
    QWidget *view = pane->viewport();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 12));
    QTest::mouseMove(view, QPoint(300, 60));
    QDrag *drag = startedDrag(view);
    QVERIFY(drag);
    // A reference into the drag, which is gone once the event loop runs. Until the last use below
    // nothing may wait, neither QTRY_VERIFY nor qWait.
    const QMimeData &data = *drag->mimeData();

    Form1->Edit2->clear();
    const DropAnswer intoLine = dragOnto(Form1->Edit2, data, formtest::centreOf(Form1->Edit2),
                                         Qt::CopyAction | Qt::MoveAction, {});
    QVERIFY(intoLine.dropped);
    QVERIFY(Form1->Edit2->text() == line);

    // Gives up the selection of the whole text, so that the drop is a plain insertion at the top
    // left corner while the old text stays.
    pane->setCursorPosition(3);
    const DropAnswer intoPane =
        dragOnto(view, data, QPoint(2, 2), Qt::CopyAction | Qt::MoveAction, {});
    QVERIFY(intoPane.dropped);
    // The text is dropped into the pane it came from, so its source changes while it is being
    // inserted. It has to arrive whole, 4,000,000 characters together, without being widened to
    // UTF-16, and leave as one undo step.
    QVERIFY(pane->holdsBytes());
    QCOMPARE(pane->length(), 2 * line.size());
    QVERIFY(pane->toPlainText() == line + line);
    pane->undo();
    QVERIFY(pane->toPlainText() == line);
}

// The class with Q_OBJECT is defined in a source file and not in a header, so its moc file is
// included after it. Without that the slots' meta-object is missing and the test does not link.
RUVO_FORM_TEST_MAIN(TestPane)
#include "tst_pane.moc"
