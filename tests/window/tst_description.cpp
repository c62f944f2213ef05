// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "expectations.h"
#include "formtest.h"
#include "plaintextreference.h"
#include "platformwindow.h"

#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>

#include <memory>

namespace {

// Black and silver are the background and text colours that fields() asks of the input fields.
// buttonFace is checked by lookIsPinned() against both the application palette and the one push
// buttons get.
const QColor black(0, 0, 0);
const QColor silver(192, 192, 192);
const QColor buttonFace(212, 208, 200);

// This is an order as well as a list: controls() takes a name's index here as its expected index
// among the client area's children. Image1 at 0 is the lowest. A child put in among these would
// shift all that follow it and fail their rows.
const QStringList descriptionOrder = {"Image1", "Edit2",   "BitBtn1", "Memo3",  "Edit1",
                                      "Edit3",  "BitBtn2", "BitBtn3", "BitBtn4"};

const QSize clientSize(874, 571);
// Image1 reaches 873 across and 577 down; the bars take their width off the client area.
constexpr int pictureRight = 873;
constexpr int pictureBottom = 577;
const int scrollBarWidth = platformwindow::scrollBarExtent();
const QSize viewSize = clientSize - QSize(scrollBarWidth, scrollBarWidth);
const int horizontalRange = pictureRight - viewSize.width();
const int verticalRange = pictureBottom - viewSize.height();

} // namespace

// Qt Test runs the slots in the order of their declaration and takes a slot named like another,
// with _data added, as the maker of its table. init() and cleanup() enclose each row, so a row may
// press buttons, scroll or hide controls without the next one noticing. The clipboard outlives the
// form, so a test that depends on it sets it first.
class TestDescription : public QObject
{
    Q_OBJECT

private slots:
    // If the form cannot be made, the row fails here and Qt Test leaves out the test's body, which
    // uses Form1 without checking it.
    void init() { QVERIFY(formtest::createForm()); }
    void cleanup() { formtest::destroyForm(); }

    void windowSettings();
    void staysInNormalState_data();
    void staysInNormalState();
    void lookIsPinned();
    void controls_data();
    void controls();
    void fields_data();
    void fields();
    void initialTexts();
    void pictureButtons_data();
    void pictureButtons();
    void pictureDrawnOneToOne();
    void paneWrapsWithoutScrollBars();
    void scrollBars_data();
    void scrollBars();
    void scrollingMovesEverythingTogether();
    void rangeFollowsVisibleControls();
    void fieldMenusInGerman_data();
    void fieldMenusInGerman();
    void paneMenuAsInPlainTextEdit_data();
    void paneMenuAsInPlainTextEdit();
    void scrollBarMenuInGerman_data();
    void scrollBarMenuInGerman();
};

void TestDescription::windowSettings()
{
    QCOMPARE(Form1->windowTitle(), QStringLiteral("RUVO - virtuelle zeilengussmaschine "));
    QCOMPARE(platformwindow::outerCorner(*Form1), QPoint(240, 42));
    QCOMPARE(Form1->size(), clientSize);
    QCOMPARE(Form1->minimumSize(), clientSize);
    QCOMPARE(Form1->maximumSize(), clientSize);

    const Qt::WindowFlags flags = Form1->windowFlags();
    // The window system's tool window, owned by no other window of Qt's.
    QCOMPARE(flags & Qt::WindowType_Mask, platformwindow::toolWindowType);
    QVERIFY(Form1->windowHandle());
    QVERIFY(!Form1->windowHandle()->transientParent());
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    QCOMPARE(Form1->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(Form1->font().pixelSize(), 11);
}

void TestDescription::staysInNormalState_data()
{
    QTest::addColumn<Qt::WindowState>("state");

    QTest::newRow("maximised") << Qt::WindowMaximized;
    QTest::newRow("full screen") << Qt::WindowFullScreen;
}

// Whatever a desktop offers, the window goes back to its normal state, place and size.
void TestDescription::staysInNormalState()
{
    QFETCH(Qt::WindowState, state);
    Form1->setWindowState(state);
    QTRY_COMPARE(Form1->windowState(), Qt::WindowNoState);
    QTRY_COMPARE(platformwindow::outerCorner(*Form1), QPoint(240, 42));
    QCOMPARE(Form1->size(), clientSize);
}

void TestDescription::lookIsPinned()
{
    QCOMPARE(QApplication::style()->name(), QStringLiteral("windows"));
    QCOMPARE(QApplication::palette().color(QPalette::Button), buttonFace);
    // Qt can hold a separate palette for a widget class. Asking with a button finds one that would
    // override the general palette for buttons alone.
    QCOMPARE(QApplication::palette(Form1->BitBtn1).color(QPalette::Button), buttonFace);
    // The view size and both scroll ranges at the top of the file are worked out from this width.
    QCOMPARE(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent), scrollBarWidth);
}

void TestDescription::controls_data()
{
    // Geometries are relative to the client area, the parent of all these controls, and not to the
    // window's frame. Image1 therefore starts 16 pixels left of the visible area.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("tabOrder");

    // TabOrder -1: the control is no tab stop.
    QTest::newRow("Image1") << "Image1" << QRect(-16, 0, 889, 577) << true << -1;
    QTest::newRow("Edit2") << "Edit2" << QRect(16, 104, 713, 26) << true << 0;
    QTest::newRow("BitBtn1") << "BitBtn1" << QRect(744, 24, 113, 161) << true << 1;
    QTest::newRow("Memo3") << "Memo3" << QRect(16, 216, 713, 241) << true << 3;
    QTest::newRow("Edit1") << "Edit1" << QRect(16, 32, 713, 26) << true << 4;
    QTest::newRow("Edit3") << "Edit3" << QRect(16, 168, 713, 26) << true << 5;
    QTest::newRow("BitBtn2") << "BitBtn2" << QRect(760, 216, 89, 121) << true << 6;
    // BitBtn3 lies almost on top of BitBtn4, at the same x and width and two pixels lower. It
    // starts hidden, yet keeps its own place, 2, in the tab order.
    QTest::newRow("BitBtn3") << "BitBtn3" << QRect(752, 378, 105, 85) << false << 2;
    QTest::newRow("BitBtn4") << "BitBtn4" << QRect(752, 376, 105, 81) << true << 7;
}

void TestDescription::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, visible);
    QFETCH(int, tabOrder);

    QWidget *widget = formtest::control(name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), Form1->clientArea());
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(widget->isVisible(), visible);
    // A control without this property answers with an invalid value, which is mapped to the -1 of
    // the table. toInt() alone would give 0, the place of Edit2.
    const QVariant order = widget->property("TabOrder");
    QCOMPARE(order.isValid() ? order.toInt() : -1, tabOrder);
    QCOMPARE(widget->focusPolicy(), tabOrder < 0 ? Qt::NoFocus : Qt::StrongFocus);

    // Later controls lie above earlier ones, so the picture lies below all others.
    const QObjectList stacking = Form1->clientArea()->children();
    QCOMPARE(stacking.indexOf(widget), descriptionOrder.indexOf(name));
}

void TestDescription::fields_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"Edit1", "Edit2", "Edit3", "Memo3"})
        QTest::newRow(name) << name;
}

void TestDescription::fields()
{
    QFETCH(QString, name);

    // Three line fields and one pane are read through QWidget alone, so the same checks serve both
    // classes.
    const QWidget *field = formtest::control(name);
    QCOMPARE(field->palette().color(QPalette::Base), black);
    QCOMPARE(field->palette().color(QPalette::Text), silver);
    QCOMPARE(field->font().family(), QStringLiteral("Arial"));
    QCOMPARE(field->font().pixelSize(), 16);
    QVERIFY(!field->font().bold() && !field->font().italic());
}

void TestDescription::initialTexts()
{
    QCOMPARE(Form1->Edit1->text(), expected::text);
    QCOMPARE(Form1->Edit2->text(), expected::link);
    QCOMPARE(Form1->Edit3->text(), expected::folder);

    // These lengths check the expected lines themselves before the pane is compared with them. The
    // fourth depends on the host: one of 10 characters makes it 63 + 10 = 73. The last line is
    // empty.
    const QList<int> lengths = {96, 103, 85, 63 + int(expected::host.size()), 4, 94, 30, 0};
    // The loop below indexes paneLines by the length of the other list, so the two must be equally
    // long first.
    QCOMPARE(expected::paneLines.size(), lengths.size());
    for (int i = 0; i < lengths.size(); ++i)
        QCOMPARE(expected::paneLines[i].size(), lengths[i]);
    QCOMPARE(Form1->Memo3->toPlainText(), expected::paneText);
}

void TestDescription::pictureButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("strip");
    QTest::addColumn<int>("margin");

    // Each button has four glyphs to its strip, and the widths divide evenly: 476 / 4 = 119, 388 /
    // 4 = 97 and 424 / 4 = 106 pixels.
    QTest::newRow("BitBtn1") << "BitBtn1" << QSize(476, 175) << -1;
    QTest::newRow("BitBtn2") << "BitBtn2" << QSize(388, 133) << -1;
    QTest::newRow("BitBtn3") << "BitBtn3" << QSize(424, 86) << 0;
    QTest::newRow("BitBtn4") << "BitBtn4" << QSize(424, 86) << 0;
}

void TestDescription::pictureButtons()
{
    QFETCH(QString, name);
    QFETCH(QSize, strip);
    QFETCH(int, margin);

    // The cast gives null for a control of another class, which the next line turns into a
    // failure.
    const auto *button = qobject_cast<const TBitBtn *>(formtest::control(name));
    QVERIFY(button);
    QCOMPARE(button->Glyph().size(), strip);
    QCOMPARE(button->NumGlyphs(), 4);
    QCOMPARE(button->Layout(), TBitBtn::blGlyphTop);
    QCOMPARE(button->Spacing(), 4);
    QCOMPARE(button->Margin(), margin);
    QCOMPARE(button->Caption(), name);
    // The caption is drawn in the window font.
    QCOMPARE(button->font(), Form1->font());
}

void TestDescription::pictureDrawnOneToOne()
{
    const QImage picture = Form1->Image1->Picture();
    // The picture is larger than the 889 x 577 control, so 5 columns and 14 rows are cut off at
    // the right and the bottom. Scaling it to fit would fail the comparison below.
    QCOMPARE(picture.size(), QSize(894, 591));

    // Images of different formats compare as unequal even with the same colours, so both sides are
    // converted to one format first.
    const QImage drawn = Form1->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(drawn.size(), Form1->Image1->size());
    QCOMPARE(drawn,
             picture.copy(QRect(QPoint(0, 0), drawn.size())).convertToFormat(QImage::Format_RGB32));
}

void TestDescription::paneWrapsWithoutScrollBars()
{
    TMemo *pane = Form1->Memo3;
    // The 4000 letters and the first " Ende" form one paragraph, and 199 more follow. The text is
    // far wider and far higher than the pane, so bars that were allowed would show.
    pane->setPlainText(QString(4000, 'w') + QStringLiteral(" Ende\n").repeated(200));
    // The word wider than the pane is broken anywhere, into lines as wide as the pane.
    const std::string first = pane->Lines[0];
    QVERIFY(first.size() > 10 && first.size() < 4000);
    // Only letters of the long word may stand in the first line, nothing of the " Ende" after it.
    QCOMPARE(first, std::string(first.size(), 'w'));
    // The text has just 201 paragraphs, the last one empty. Index 250 exists only because Lines
    // counts lines as wrapped.
    QCOMPARE(std::string(pane->Lines[250]), " Ende");
    QTRY_VERIFY(!pane->verticalScrollBar()->isVisible());
    QVERIFY(!pane->horizontalScrollBar()->isVisible());
    // A maximum of 0 means there is nothing to reach sideways, which a hidden bar alone would not
    // prove.
    QCOMPARE(pane->horizontalScrollBar()->maximum(), 0);
}

void TestDescription::scrollBars_data()
{
    // Each row names the buttons to click, in order, on a fresh form. Whatever they show or hide,
    // the expected bars are the same, as Image1 reaches beyond all other controls.
    QTest::addColumn<QStringList>("presses");

    QTest::newRow("at start") << QStringList();
    QTest::newRow("automatic mode") << QStringList{"BitBtn4"};
    QTest::newRow("automatic mode with the pane shown") << QStringList{"BitBtn4", "BitBtn1"};
    QTest::newRow("back in manual mode") << QStringList{"BitBtn4", "BitBtn3"};
}

void TestDescription::scrollBars()
{
    QFETCH(QStringList, presses);

    for (const QString &name : presses)
        QTest::mouseClick(formtest::control(name), Qt::LeftButton);

    // Clicks may lead to a new layout through the event loop, so the first check waits for the
    // bars.
    QTRY_VERIFY(Form1->horizontalScrollBar()->isVisible());
    QVERIFY(Form1->verticalScrollBar()->isVisible());
    QCOMPARE(Form1->horizontalScrollBar()->height(), scrollBarWidth);
    QCOMPARE(Form1->verticalScrollBar()->width(), scrollBarWidth);
    QCOMPARE(Form1->viewport()->size(), viewSize);
    QCOMPARE(Form1->horizontalScrollBar()->maximum(), horizontalRange);
    QCOMPARE(Form1->verticalScrollBar()->maximum(), verticalRange);
    QCOMPARE(Form1->horizontalScrollBar()->value(), 0);
    QCOMPARE(Form1->verticalScrollBar()->value(), 0);
}

void TestDescription::scrollingMovesEverythingTogether()
{
    QHash<QString, QPoint> atOrigin;
    // Places are taken relative to the form, which stands still while its contents scroll. The
    // hidden BitBtn3 is included, as its geometry is valid too.
    for (const QString &name : descriptionOrder)
        atOrigin.insert(name, formtest::control(name)->mapTo(Form1, QPoint(0, 0)));

    Form1->horizontalScrollBar()->setValue(Form1->horizontalScrollBar()->maximum());
    Form1->verticalScrollBar()->setValue(Form1->verticalScrollBar()->maximum());

    for (const QString &name : descriptionOrder) {
        const QPoint moved = formtest::control(name)->mapTo(Form1, QPoint(0, 0));
        // Scrolling to the end moves contents left and up by the whole range: a control at (744,
        // 24) goes to (729, 2).
        QCOMPARE(moved, atOrigin.value(name) - QPoint(horizontalRange, verticalRange));
    }
}

void TestDescription::rangeFollowsVisibleControls()
{
    // Without the picture, every control fits the whole client area.
    Form1->Image1->hide();
    // The furthest edges left are 857 on the right, of BitBtn1 and BitBtn4, and 457 at the bottom,
    // both inside 874 x 571. Neither bar is needed, and the view grows to the full client area.
    QTRY_VERIFY(!Form1->verticalScrollBar()->isVisible());
    QVERIFY(!Form1->horizontalScrollBar()->isVisible());
    QCOMPARE(Form1->viewport()->size(), clientSize);

    Form1->Image1->show();
    QTRY_VERIFY(Form1->verticalScrollBar()->isVisible());
    QVERIFY(Form1->horizontalScrollBar()->isVisible());
    QCOMPARE(Form1->verticalScrollBar()->maximum(), verticalRange);
}

void TestDescription::fieldMenusInGerman_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"Edit1", "Memo3"})
        QTest::newRow(name) << name;
}

// The context menu of an input field, as an edit control shows it on a German desktop.
void TestDescription::fieldMenusInGerman()
{
    QFETCH(QString, name);

    QWidget *field = formtest::control(name);
    std::unique_ptr<QMenu> menu;
    // QWidget has no function for the standard menu, so the field is cast to its own class. The
    // caller owns the menu it gets, hence the smart pointer.
    if (auto *line = qobject_cast<TEdit *>(field))
        menu.reset(line->createStandardContextMenu());
    else
        menu.reset(qobject_cast<TMemo *>(field)->createStandardContextMenu());
    QVERIFY(menu);

    QStringList items;
    QStringList shortcuts;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        // An action's text carries its shortcut after a tab, as in "&Kopieren" and "Strg+C". The
        // two parts are collected apart because a separate check reads the shortcuts.
        const QStringList parts = action->text().split('\t');
        items << parts.first();
        if (parts.size() > 1)
            shortcuts << parts.last();
    }
    QCOMPARE(items, QStringList({"&Rückgängig", "&Wiederholen", "&Ausschneiden", "&Kopieren",
                                 "&Einfügen", "&Löschen", "Alles &markieren"}));
    // Without a single shortcut the loop below would have nothing to check and would pass.
    QVERIFY(!shortcuts.isEmpty());
    for (const QString &shortcut : std::as_const(shortcuts))
        QVERIFY2(shortcut.startsWith(QStringLiteral("Strg+")), qPrintable(shortcut));
}

void TestDescription::paneMenuAsInPlainTextEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QKeySequence>("keys");

    QTest::newRow("nothing selected, nothing to paste") << "Inhalt" << 0 << "" << QKeySequence();
    QTest::newRow("a selection") << "Inhalt" << 3 << "" << QKeySequence();
    QTest::newRow("text to paste") << "Inhalt" << 0 << "neu" << QKeySequence();
    QTest::newRow("after typing") << "Inhalt" << 0 << "" << QKeySequence(Qt::Key_X);
    // One key sequence holds both strokes, X and then Ctrl+Z, and the test presses them one after
    // the other. An empty sequence has a count of 0 and presses nothing.
    QTest::newRow("after an undo")
        << "Inhalt" << 0 << ""
        << QKeySequence(QKeyCombination(Qt::Key_X), QKeyCombination(Qt::CTRL | Qt::Key_Z));
    QTest::newRow("an empty pane") << "" << 0 << "" << QKeySequence();
}

// Which items of the pane's menu can be chosen, as in Qt's plain text edit.
void TestDescription::paneMenuAsInPlainTextEdit()
{
    QFETCH(QString, text);
    QFETCH(int, selected);
    QFETCH(QString, clipboard);
    QFETCH(QKeySequence, keys);

    // Clearing leaves nothing on the clipboard, which is not the same as putting an empty text
    // there.
    if (clipboard.isEmpty())
        QApplication::clipboard()->clear();
    else
        QApplication::clipboard()->setText(clipboard);
    TMemo *pane = Form1->Memo3;
    pane->setPlainText(text);
    pane->setSelection(0, selected);
    // The reference goes through the same text, selection and keys as the pane, so any difference
    // in the menus comes from the widgets.
    const std::unique_ptr<QPlainTextEdit> edit = plaintextreference::like(*pane);
    edit->setPlainText(text);
    plaintextreference::setSelection(*edit, 0, selected);
    for (int i = 0; i < keys.count(); ++i) {
        QTest::keyClick(pane, keys[i].key(), keys[i].keyboardModifiers());
        QTest::keyClick(edit.get(), keys[i].key(), keys[i].keyboardModifiers());
    }

    // The menu becomes one list of texts, with "-" for a separator and " (aus)" after a disabled
    // item, so one comparison covers order, wording and state. The lambda deletes the menu it is
    // handed.
    const auto items = [](QMenu *menu) {
        QStringList shown;
        for (const QAction *action : menu->actions())
            shown << (action->isSeparator()
                          ? QStringLiteral("-")
                          : action->text() + (action->isEnabled() ? "" : " (aus)"));
        delete menu;
        return shown;
    };
    QCOMPARE(items(pane->createStandardContextMenu()), items(edit->createStandardContextMenu()));
}

void TestDescription::scrollBarMenuInGerman_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("german");

    QTest::newRow("scroll here") << "Scroll here"
                                 << "Bildlauf hierher";
    QTest::newRow("top") << "Top"
                         << "Oberer Rand";
    QTest::newRow("bottom") << "Bottom"
                            << "Unterer Rand";
    QTest::newRow("left edge") << "Left edge"
                               << "Linker Rand";
    QTest::newRow("right edge") << "Right edge"
                                << "Rechter Rand";
    QTest::newRow("page up") << "Page up"
                             << "Seite nach oben";
    QTest::newRow("page down") << "Page down"
                               << "Seite nach unten";
    QTest::newRow("page left") << "Page left"
                               << "Seite nach links";
    QTest::newRow("page right") << "Page right"
                                << "Seite nach rechts";
    QTest::newRow("scroll up") << "Scroll up"
                               << "Bildlauf nach oben";
    QTest::newRow("scroll down") << "Scroll down"
                                 << "Bildlauf nach unten";
    QTest::newRow("scroll left") << "Scroll left"
                                 << "Bildlauf nach links";
    QTest::newRow("scroll right") << "Scroll right"
                                  << "Bildlauf nach rechts";
}

// The scroll bars build their menu when it opens, from these texts.
void TestDescription::scrollBarMenuInGerman()
{
    QFETCH(QString, source);
    QFETCH(QString, german);
    // translate() returns the source text when it finds no translation, so a missing one shows up
    // here as English against German.
    QCOMPARE(QCoreApplication::translate("QScrollBar", qPrintable(source)), german);
}

RUVO_FORM_TEST_MAIN(TestDescription)
#include "tst_description.moc"
