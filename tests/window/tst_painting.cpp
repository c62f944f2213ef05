// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "buttonpixels.h"
#include "expectations.h"
#include "formtest.h"
#include "plaintextreference.h"
#include "resourcefile.h"
#include "toolkit/jpegpicture.h"

#include <QScrollBar>

using namespace buttonpixels;

namespace {

const QColor desktop(58, 110, 165);    // clBackground, the form's colour
constexpr QPoint pictureOffset(16, 0); // Image1 lies 16 pixels left of the client area

const QStringList fieldNames = {"Edit1", "Edit2", "Edit3", "Memo3"};

// What the window shows of a control: its place in the view, rendered with everything
// around and above it.
QImage shownOf(const QWidget *control)
{
    QWidget *view = Form1->viewport();
    const QRect place(control->mapTo(view, QPoint(0, 0)), control->size());
    return view->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage shownView()
{
    return Form1->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool switchToAutomatic()
{
    QTest::mouseClick(Form1->BitBtn4, Qt::LeftButton, {}, formtest::centreOf(Form1->BitBtn4));
    return QTest::qWaitFor([] { return Form1->BitBtn3->isVisible(); });
}

bool switchToHand()
{
    QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton, {}, formtest::centreOf(Form1->BitBtn3));
    return QTest::qWaitFor([] { return Form1->BitBtn4->isVisible(); });
}

// At rest the focus is on another button; held down, the button stays down until the
// mouse button is released.
bool putInPose(TBitBtn *button, Pose pose)
{
    switch (pose) {
    case Pose::AtRest: {
        TBitBtn *other = button == Form1->BitBtn2 ? Form1->BitBtn1 : Form1->BitBtn2;
        other->setFocus(Qt::TabFocusReason);
        return QTest::qWaitFor([other] { return other->hasFocus(); });
    }
    case Pose::WithFocus:
        button->setFocus(Qt::TabFocusReason);
        return QTest::qWaitFor([button] { return button->hasFocus(); });
    case Pose::HeldDown:
        QTest::mousePress(button, Qt::LeftButton, {}, formtest::centreOf(button));
        return button->isDown() && button->hasFocus();
    }
    return false;
}

// The view's pixels that the picture must show: all but the visible controls.
QRegion uncoveredPart()
{
    QWidget *view = Form1->viewport();
    QRegion region(view->rect());
    for (QWidget *control :
         Form1->clientArea()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control != Form1->Image1 && control->isVisible())
            region -= QRect(control->mapTo(view, QPoint(0, 0)), control->size());
    }
    return region;
}

// The background picture as the view must show it at the current scroll position.
QImage pictureInView(const QImage &picture)
{
    const QPoint scrolled(Form1->horizontalScrollBar()->value(),
                          Form1->verticalScrollBar()->value());
    return picture.copy(QRect(pictureOffset + scrolled, Form1->viewport()->size()))
        .convertToFormat(QImage::Format_RGB32);
}

QString firstPixelOf(const QImage &image, QColor colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (QColor(image.pixel(x, y)) == colour)
                return QStringLiteral("(%1, %2)").arg(x).arg(y);
        }
    }
    return QString();
}

} // namespace

class TestPainting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { QVERIFY(formtest::createForm()); }
    void cleanup() { formtest::destroyForm(); }

    void pictureButtons_data();
    void pictureButtons();
    void focusAfterClick_data();
    void focusAfterClick();
    void fieldFrames_data();
    void fieldFrames();
    void background_data();
    void background();
    void formColourOnlyBehindTheControls();
    void longParagraphLooksLikeItsBeginning_data();
    void longParagraphLooksLikeItsBeginning();
    void paneLooksLikePlainTextEdit_data();
    void paneLooksLikePlainTextEdit();

private:
    QPalette palette;
    QImage picture;
    std::array<QImage, 4> strips;
};

void TestPainting::initTestCase()
{
    palette = windowsPalette();
    QCOMPARE(palette.color(QPalette::Button), QColor(212, 208, 200)); // clBtnFace, cl3DLight
    QCOMPARE(palette.color(QPalette::Light), QColor(255, 255, 255));  // clBtnHighlight
    QCOMPARE(palette.color(QPalette::Shadow), QColor(0, 0, 0));       // cl3DDkShadow

    picture = decodeJpeg(readResource(QStringLiteral("hintergrund.jpg")));
    QCOMPARE(picture.size(), QSize(894, 591));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        strips[i] = QImage(resourcePath(QString::fromLatin1(buttons[i].strip)));
        QVERIFY2(!strips[i].isNull(), buttons[i].strip);
    }
}

void TestPainting::pictureButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("pose");
    for (int b = 0; b < int(buttons.size()); ++b) {
        for (Pose pose : poses)
            QTest::addRow("%s %s", buttons[b].name, poseName(pose)) << b << int(pose);
    }
}

// The whole button as the window shows it: the frame strips where the picture leaves
// them free, the cell at its place, transparent pixels in the face colour, no caption.
void TestPainting::pictureButtons()
{
    QFETCH(int, button);
    QFETCH(int, pose);
    const Button &b = buttons[button];
    auto *widget = qobject_cast<TBitBtn *>(formtest::control(QString::fromLatin1(b.name)));
    QVERIFY(widget);
    if (widget == Form1->BitBtn3)
        QVERIFY(switchToAutomatic());

    QVERIFY(putInPose(widget, Pose(pose)));
    const QImage shown = shownOf(widget);
    if (Pose(pose) == Pose::HeldDown)
        QTest::mouseRelease(widget, Qt::LeftButton, {}, formtest::centreOf(widget));

    const QImage expected = expectedButton(b, strips[button], Pose(pose), palette);
    const QString difference = firstDifference(shown, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestPainting::focusAfterClick_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("main switch") << 0;
    QTest::newRow("STOP") << 1;
}

// The button keeps the focus after its click: the dotted rectangle over the picture and
// the black focus line along the bottom row, which the picture leaves free.
void TestPainting::focusAfterClick()
{
    QFETCH(int, button);
    const Button &b = buttons[button];
    QWidget *widget = formtest::control(QString::fromLatin1(b.name));

    QTest::mouseClick(widget, Qt::LeftButton, {}, formtest::centreOf(widget));
    QTRY_VERIFY(widget->hasFocus());
    const QImage shown = shownOf(widget);

    const QString difference =
        firstDifference(shown, expectedButton(b, strips[button], Pose::WithFocus, palette));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    const int bottom = b.size.height() - 1;
    for (int x = 0; x < b.size.width(); ++x)
        QCOMPARE(QColor(shown.pixel(x, bottom)), QColor(Qt::black));
}

void TestPainting::fieldFrames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("automaticAndBack");
    for (const QString &name : fieldNames) {
        QTest::addRow("%s", qPrintable(name)) << name << false;
        QTest::addRow("%s shown again after automatic mode", qPrintable(name)) << name << true;
    }
}

// A sunken client edge in the system colours: button shadow over dark shadow above and
// left, highlight around 3-D light below and right. The form's colour has no part in it.
void TestPainting::fieldFrames()
{
    QFETCH(QString, name);
    QFETCH(bool, automaticAndBack);
    if (automaticAndBack) {
        QVERIFY(switchToAutomatic());
        QVERIFY(switchToHand());
    }
    QWidget *field = formtest::control(name);
    QVERIFY(field->isVisible());

    const QImage shown = shownOf(field);
    const QImage expected = edgeImage(field->size(), sunkenEdge(palette), 0);
    const QString difference = firstDifference(shown, expected, edgeRegion(field->size()));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestPainting::background_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<bool>("scrolledToEnd");
    QTest::newRow("around the controls at start") << false << false;
    QTest::newRow("around the controls scrolled to the end") << false << true;
    QTest::newRow("through the empty left column in automatic mode") << true << false;
    QTest::newRow("through the left column in automatic mode scrolled to the end") << true << true;
}

// The picture 1:1, moving with the controls as the view scrolls; the form's colour is
// seen nowhere in the window, in the controls' frames neither.
void TestPainting::background()
{
    QFETCH(bool, automatic);
    QFETCH(bool, scrolledToEnd);
    if (automatic) {
        QVERIFY(switchToAutomatic());
        for (const QString &name : fieldNames)
            QVERIFY2(!formtest::control(name)->isVisible(), qPrintable(name));
    }
    if (scrolledToEnd) {
        Form1->horizontalScrollBar()->setValue(Form1->horizontalScrollBar()->maximum());
        Form1->verticalScrollBar()->setValue(Form1->verticalScrollBar()->maximum());
        // The picture's far corner at the view's, however wide the platform's bars are.
        const QPoint pictureEnd = Form1->Image1->geometry().bottomRight() + QPoint(1, 1);
        const QSize view = Form1->viewport()->size();
        QCOMPARE(Form1->clientArea()->pos(), QPoint(view.width(), view.height()) - pictureEnd);
    }

    const QString difference =
        firstDifference(shownView(), pictureInView(picture), uncoveredPart());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    const QString leak = firstPixelOf(Form1->grab().toImage(), desktop);
    QVERIFY2(leak.isEmpty(), qPrintable(QStringLiteral("the form's colour at ") + leak));
}

// Where no picture covers the client area, the form's colour fills it, beyond the scrolled
// controls as well; the fields keep their frames.
void TestPainting::formColourOnlyBehindTheControls()
{
    QCOMPARE(Form1->Color(), desktop);
    Form1->Image1->setVisible(false);
    QTRY_VERIFY(!Form1->verticalScrollBar()->isVisible());

    const QImage shown = shownView();
    QImage expected(shown.size(), QImage::Format_RGB32);
    expected.fill(desktop);
    const QRegion uncovered = uncoveredPart();
    QVERIFY(uncovered.contains(QPoint(Form1->viewport()->width() - 1, 0)));
    QString difference = firstDifference(shown, expected, uncovered);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    for (const QString &name : fieldNames) {
        const QWidget *field = formtest::control(name);
        difference =
            firstDifference(shownOf(field), edgeImage(field->size(), sunkenEdge(palette), 0),
                            edgeRegion(field->size()));
        QVERIFY2(difference.isEmpty(), qPrintable(name + QStringLiteral(": ") + difference));
    }
}

void TestPainting::longParagraphLooksLikeItsBeginning_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("focused");

    QTest::newRow("no selection") << 0 << 0 << false;
    QTest::newRow("selection within the shown lines") << 50 << 700 << true;
    // The caret is in the shown lines: Qt would scroll to it, which a long paragraph
    // does not.
    QTest::newRow("selection running past the shown lines") << 1'000'000 << 120 << true;
    QTest::newRow("hidden selection without focus") << 1'000'000 << 120 << false;
    QTest::newRow("paged down, a line cut at the view's end") << 0 << 0 << true;
}

// A paragraph far longer than the pane shows is drawn as Qt draws its beginning alone:
// the same wrap points, selection and colours, to the pixel.
void TestPainting::longParagraphLooksLikeItsBeginning()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(bool, focused);

    TMemo *pane = Form1->Memo3;
    // The caret blinks; hidden, it cannot make the two pictures differ by their timing.
    pane->setCursorWidth(0);
    const QString unit = QStringLiteral("<img src=\"zeichen/acap.gif\" border =\"0\">Wörter ");
    const QString paragraph = unit.repeated(1'000'000 / unit.size() + 1);
    // Long enough to fill the pane many times over, short enough for Qt's own layout.
    const QString beginning = paragraph.left(8'000);

    const auto shownWith = [&](const QString &text) {
        pane->setPlainText(text);
        pane->setSelection(std::min<qsizetype>(anchor, text.size()),
                           std::min<qsizetype>(position, text.size()));
        if (focused)
            pane->setFocus(Qt::MouseFocusReason);
        else
            Form1->BitBtn1->setFocus(Qt::TabFocusReason);
        [&] { QTRY_COMPARE(pane->hasFocus(), focused); }();
        // Off the paragraph's top, with the lines laid out from a wrap point on.
        if (QByteArray(QTest::currentDataTag()).startsWith("paged down")) {
            QTest::keyClick(pane, Qt::Key_PageDown);
            QTest::keyClick(pane, Qt::Key_PageDown);
            QTest::keyClick(pane, Qt::Key_Down);
        }
        return shownOf(pane);
    };
    const QImage whole = shownWith(paragraph);
    QVERIFY(pane->length() > 1'000'000);
    const QImage begun = shownWith(beginning);
    QCOMPARE(whole, begun);
}

void TestPainting::paneLooksLikePlainTextEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QString>("then");

    const QString paragraphs =
        QStringLiteral("Sie finden hier drei Eingabe-Zeilen. Die Oberste ist der zu setzende "
                       "Text. Die zweite Zeile ist optional: hier geben Sie einen Link ein, "
                       "der beim Anklicken der Zeile aktiviert wird.\n\nGrüße aus Köln, "
                       "Äpfel & Öl für 5 €!\n") +
        QString(300, u'w') + QStringLiteral(" <img src=\"a/b.gif\" border =\"0\">\n\tEnde");
    const QString many = QStringLiteral("Zeile %1 mit etwas Text\n").repeated(40).arg(7);
    QTest::newRow("the initial text") << QString() << 0 << 0 << false << "";
    QTest::newRow("paragraphs, wraps and a long word") << paragraphs << 0 << 0 << false << "";
    QTest::newRow("a selection within a line") << paragraphs << 4 << 30 << true << "";
    QTest::newRow("a selection over lines and paragraphs") << paragraphs << 60 << 260 << true << "";
    QTest::newRow("a selection to a paragraph's end") << paragraphs << 150 << 168 << true << "";
    QTest::newRow("a selection backwards") << paragraphs << 200 << 20 << true << "";
    QTest::newRow("a hidden selection without focus") << paragraphs << 60 << 260 << false << "";
    QTest::newRow("the instructions, all selected")
        << expected::instructions << 0 << int(expected::instructions.size()) << true << "";
    QTest::newRow("a turn of the wheel down") << many << 0 << 0 << true << "wheel down";
    QTest::newRow("wheel down and up again") << many << 0 << 0 << true << "wheel down, up";
    QTest::newRow("the wheel down to the end") << many << 0 << 0 << true << "wheel far down";
    QTest::newRow("the wheel with Ctrl, by pages") << many << 0 << 0 << true << "page wheel";
    QTest::newRow("an input method composing") << paragraphs << 40 << 40 << true << "preedit";
}

// Texts of usual length are drawn as Qt's plain text edit, set up as the pane was, draws
// them: the same lines, wrap points, selection and colours, to the pixel.
void TestPainting::paneLooksLikePlainTextEdit()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(bool, focused);
    QFETCH(QString, then);

    TMemo *pane = Form1->Memo3;
    // The caret blinks; hidden, it cannot make the two pictures differ by their timing.
    pane->setCursorWidth(0);
    if (!text.isNull())
        pane->setPlainText(text);
    text = pane->toPlainText();
    pane->setSelection(anchor, position);
    if (focused)
        pane->setFocus(Qt::MouseFocusReason);
    else
        Form1->BitBtn1->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(pane->hasFocus(), focused);

    const std::unique_ptr<QPlainTextEdit> edit = plaintextreference::like(*pane);
    edit->setCursorWidth(0);
    edit->setPlainText(text);
    plaintextreference::setSelection(*edit, anchor, position);

    const auto wheel = [](QWidget *view, int steps) {
        QWheelEvent event(QPointF(100, 100), view->mapToGlobal(QPointF(100, 100)), QPoint(),
                          QPoint(0, -120 * steps), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(view, &event);
    };
    for (QAbstractScrollArea *field :
         std::initializer_list<QAbstractScrollArea *>{pane, edit.get()}) {
        if (then == "wheel down") {
            wheel(field->viewport(), 1);
        } else if (then == "wheel down, up") {
            wheel(field->viewport(), 3);
            wheel(field->viewport(), -1);
        } else if (then == "wheel far down") {
            wheel(field->viewport(), 30);
        } else if (then == "page wheel") {
            QWheelEvent event(QPointF(100, 100), field->viewport()->mapToGlobal(QPointF(100, 100)),
                              QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(field->viewport(), &event);
        } else if (then == "preedit") {
            QTextCharFormat underlined;
            underlined.setFontUnderline(true);
            QInputMethodEvent event(QStringLiteral("Grüße"),
                                    {{QInputMethodEvent::TextFormat, 0, 5, underlined},
                                     {QInputMethodEvent::Cursor, 2, 1, QVariant()}});
            QApplication::sendEvent(field, &event);
        }
    }

    const QImage shown = pane->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString difference = firstDifference(shown, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

RUVO_FORM_TEST_MAIN(TestPainting)
#include "tst_painting.moc"
