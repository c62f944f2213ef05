// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "buttonpixels.h"
#include "expectations.h"
#include "formtest.h"
#include "plaintextreference.h"
#include "setzen.h"

#include <QClipboard>

#include <stdexcept>

namespace {

QByteArray firstLineBytes()
{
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
    const QString unit = QStringLiteral("<img src=\"zeichen/acap.gif\" border =\"0\">Grüße ");
    return unit.repeated(length / unit.size() + 1).left(length);
}

constexpr qsizetype longLineLength = 2'000'000;
// Long enough to fill the pane many times over, short enough for Qt's own layout.
constexpr qsizetype beginningLength = 8'000;
// Zero-width spaces never fill a line, so a line of them is as long as the read allows.
constexpr qsizetype longestReadLine = 4096;

QStringList firstShownLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << codepage::toUnicode(std::string(Form1->Memo3->Lines[i]));
    return lines;
}

} // namespace

class TestPane : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(formtest::createForm()); }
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
    void editingAsInPlainTextEdit_data();
    void editingAsInPlainTextEdit();
    void composedLineCopiedWhole();
    void characterOutsideCodePageIntoLongLine();
    void lineBreakInTheMiddleOfLongLine();
    void instructions_data();
    void instructions();
    void notice();
    void ownContentSurvivesWrites_data();
    void ownContentSurvivesWrites();
};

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
    QTest::newRow("text goes in front of every line") << "eins\nzwei\n"
                                                      << QByteArrayList{"x"} << "xeins\nzwei\n";
    QTest::newRow("text goes in front of a wrapped line")
        << longParagraph << QByteArrayList{"vorn "} << "vorn " + longParagraph;
    QTest::newRow("clear, then write") << "alt" << QByteArrayList{"#", "neu"} << "neu";
    QTest::newRow("code page bytes arrive as their characters")
        << "" << QByteArrayList{"T\xFCr \x80 \xDF"} << "Tür € ß";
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
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, line = Form1->Memo3->Lines[1]);
    QVERIFY(line.empty());
}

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
    constexpr int lineCount = 60;

    Form1->Memo3->setPlainText(before + longLine(beginningLength));
    const QStringList expected = firstShownLines(lineCount);
    Form1->Memo3->setPlainText(before + longLine(longLineLength));
    QCOMPARE(Form1->Memo3->length(), before.size() + longLineLength);
    QCOMPARE(firstShownLines(lineCount), expected);
}

void TestPane::writeRuleOnLongFirstLine_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<qsizetype>("firstLineLength");

    QTest::newRow("a long HTML line") << longLine(longLineLength) << qsizetype(-1);
    QTest::newRow("a long HTML line and more") << longLine(longLineLength) + "\nzweite Zeile\n"
                                               << qsizetype(-1);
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
        QVERIFY(firstLine.size() < 200);
        QVERIFY(content.startsWith(codepage::toUnicode(firstLine)));
    }

    ausgeben("vorn ");
    const QString written = "vorn " + content;
    QVERIFY(pane->toPlainText() == written);
    const std::string shown = pane->Lines[0];
    QVERIFY(codepage::representable(written).startsWith(codepage::toUnicode(shown)));
    pane->Lines[0] = "neu";
    QVERIFY(pane->toPlainText() == "neu" + written.mid(qsizetype(shown.size())));
}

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
    const QPoint middle(300, view->height() / 2);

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
    const QList<qsizetype> expected = selectionAfterGesture(longLine(beginningLength));
    QCOMPARE(selectionAfterGesture(longLine(longLineLength)), expected);
    QVERIFY(expected[1] > 0);
}

void TestPane::keysOnLongParagraph_data()
{
    QTest::addColumn<QKeySequence>("keys");

    QTest::newRow("down twice") << QKeySequence(Qt::Key_Down, Qt::Key_Down);
    QTest::newRow("down, then up") << QKeySequence(Qt::Key_Down, Qt::Key_Down, Qt::Key_Up);
    QTest::newRow("end of a wrapped line") << QKeySequence(Qt::Key_Down, Qt::Key_End);
    QTest::newRow("start of a line") << QKeySequence(Qt::Key_Down, Qt::Key_Right, Qt::Key_Home);
    QTest::newRow("page down") << QKeySequence(Qt::Key_PageDown);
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

    const auto selectionAfterKeys = [&](const QString &text) {
        pane->setPlainText(text);
        pane->setCursorPosition(5);
        for (int i = 0; i < keys.count(); ++i)
            QTest::keyClick(pane, keys[i].key(), keys[i].keyboardModifiers());
        return QList<qsizetype>{pane->anchor(), pane->cursorPosition()};
    };
    const QList<qsizetype> expected = selectionAfterKeys(longLine(beginningLength));
    QCOMPARE(selectionAfterKeys(longLine(longLineLength)), expected);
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
    const qsizetype onePage = [&] {
        QTest::keyClick(pane, Qt::Key_PageDown);
        return pane->cursorPosition();
    }();
    constexpr int pages = 60;
    for (int i = 1; i < pages; ++i)
        QTest::keyClick(pane, Qt::Key_PageDown);
    const qsizetype caret = pane->cursorPosition();
    QVERIFY2(caret > onePage * pages / 2, qPrintable(QString::number(caret)));

    const QRect shown = pane->cursorRect();
    QVERIFY(pane->viewport()->rect().contains(shown));
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, shown.center());
    QCOMPARE(pane->cursorPosition(), caret);
}

void TestPane::instructions_data()
{
    QTest::addColumn<QStringList>("before");

    QTest::newRow("after the initial text") << QStringList();
    QTest::newRow("after an HTML line") << QStringList{"BitBtn1"};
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
    QCOMPARE(codepage::fromUnicode(expected::instructions).size(), 412u);
    QVERIFY(Form1->Memo3->isVisible());
}

void TestPane::notice()
{
    hinweisen();
    QCOMPARE(Form1->Memo3->toPlainText(), expected::notice);
    QCOMPARE(expected::notice.size(), 77);
}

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
    QCOMPARE(pane->toPlainText(), typed);

    for (const QByteArray &text : writes)
        ausgeben(text.toStdString());
    QCOMPARE(pane->toPlainText(), written + typed);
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
    const std::unique_ptr<QPlainTextEdit> edit = plaintextreference::like(*pane);
    edit->setPlainText(ordinaryText);
    plaintextreference::setSelection(*edit, 5, 5);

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
    const QString difference =
        buttonpixels::firstDifference(pane->grab().toImage().convertToFormat(QImage::Format_RGB32),
                                      edit->grab().toImage().convertToFormat(QImage::Format_RGB32));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestPane::mouseAsInPlainTextEdit_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("gesture");

    const QList<QPoint> points = {{150, 12}, {40, 60}, {700, 30}, {2, 2}, {300, 230}};
    for (const QPoint &point : points) {
        for (const char *gesture :
             {"click", "shift click", "double click", "drag", "triple click", "word drag"})
            QTest::addRow("%s at (%d, %d)", gesture, point.x(), point.y()) << point << gesture;
    }
}

// Clicks, double clicks and drags select as in Qt's plain text edit.
void TestPane::mouseAsInPlainTextEdit()
{
    QFETCH(QPoint, at);
    QFETCH(QString, gesture);
    TMemo *pane = Form1->Memo3;
    pane->setPlainText(ordinaryText);
    pane->setCursorPosition(3);
    const std::unique_ptr<QPlainTextEdit> edit = plaintextreference::like(*pane);
    edit->setPlainText(ordinaryText);
    plaintextreference::setSelection(*edit, 3, 3);

    for (QWidget *view : {pane->viewport(), edit->viewport()}) {
        if (gesture == "click") {
            QTest::mouseClick(view, Qt::LeftButton, {}, at);
        } else if (gesture == "shift click") {
            QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, at);
        } else if (gesture == "double click") {
            QTest::mouseDClick(view, Qt::LeftButton, {}, at);
        } else if (gesture == "triple click") {
            QTest::mouseDClick(view, Qt::LeftButton, {}, at);
            QTest::mouseClick(view, Qt::LeftButton, {}, at);
        } else if (gesture == "word drag") {
            QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(200, 50));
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
    Form1->Edit1->setText(QStringLiteral("Grüße aus Köln, ÄÖÜ € ß! ").repeated(4'000));
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    TMemo *pane = Form1->Memo3;
    QVERIFY(pane->holdsBytes());
    QCOMPARE(pane->length(), qsizetype(zeile.size()));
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
    QVERIFY(pane->holdsBytes());
    const std::string firstLine = pane->Lines[0];
    pane->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(pane->hasFocus());
    constexpr qsizetype middle = longLineLength / 2;
    pane->setCursorPosition(middle);

    formtest::commitText(pane, QStringLiteral("中"));
    formtest::typeKeys(pane, QStringLiteral("Ω😀"));
    QVERIFY(!pane->holdsBytes());
    const QString expected = line.left(middle) + QStringLiteral("中Ω😀") + line.mid(middle);
    QVERIFY(pane->toPlainText() == expected);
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
    QVERIFY(pane->toPlainText() == line.left(middle) + u'\n' + line.mid(middle));
    QCOMPARE(pane->cursorPosition(), middle + 1);
    QVERIFY(pane->viewport()->rect().contains(pane->cursorRect()));
    // The caret is at the start of the new paragraph's first line.
    QCOMPARE(pane->cursorRect().left(), 4);

    QTest::keyClick(pane, Qt::Key_Backspace);
    QVERIFY(pane->toPlainText() == line);
    QVERIFY(pane->holdsBytes());
    QCOMPARE(pane->cursorPosition(), middle);
    QVERIFY(pane->viewport()->rect().contains(pane->cursorRect()));
    QCOMPARE(std::string(pane->Lines[0]), firstLine);
}

RUVO_FORM_TEST_MAIN(TestPane)
#include "tst_pane.moc"
