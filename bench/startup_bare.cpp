// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The baseline of the start-up: a bare Qt Widgets window in the program's style, with as
// many controls of the same kinds, sizes, fonts and texts, but no pictures, no picture
// buttons and no scrolling; it ends once it has painted for the first time.

#include "firstpaint.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace {

// Opens a plain QWidget filled with stock Qt controls at fixed pixel positions. main sets style
// and palette first, arms the quitting, creates the controls as children of the window through
// add, and only then shows the window and enters the event loop.
constexpr char styleName[] = "Windows";
constexpr QRect windowGeometry(240, 42, 874, 571);

// A size in pixels rather than points keeps the text's height independent of the screen's
// resolution setting.
QFont fontOf(const char *family, int pixels)
{
    QFont font;
    font.setFamilies({QString::fromLatin1(family)});
    font.setPixelSize(pixels);
    return font;
}

// Control needs a constructor taking a text and a parent. The window owns the control and deletes
// it, so callers must not delete the returned pointer.
template <class Control> Control *add(QWidget *window, QRect geometry, const QString &text)
{
    auto *control = new Control(text, window);
    control->setGeometry(geometry);
    return control;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(styleName);
    // Follows setStyle, because the palette is asked of the style now in force.
    QApplication::setPalette(QApplication::style()->standardPalette());
    // Comes before the window is shown, so that the first paint cannot precede the watch for it.
    firstpaint::quitAfterFirstPaint();

    QWidget window;
    window.setWindowTitle(QStringLiteral("RUVO - virtuelle zeilengussmaschine "));
    window.setGeometry(windowGeometry);
    // Children inherit this font unless they set their own, as the line edits and the pane do with
    // fieldFont.
    window.setFont(fontOf("MS Sans Serif", 11));

    const QFont fieldFont = fontOf("Arial", 16);
    // Siblings created later lie on top, so this label has to come first to stay behind the
    // others. It spans x from -16 to 872, nearly the whole width of 874.
    add<QLabel>(&window, QRect(-16, 0, 889, 577), QString());
    add<QLineEdit>(&window, QRect(16, 104, 713, 26), QStringLiteral("http://www.ruvo.example"))
        ->setFont(fieldFont);
    add<QPushButton>(&window, QRect(744, 24, 113, 161), QStringLiteral("BitBtn1"));
    auto *pane = add<QPlainTextEdit>(
        &window, QRect(16, 216, 713, 241),
        QStringLiteral("Sie finden hier drei Eingabe-Zeilen. Die Oberste ist der zu setzende "
                       "Text. Die zweite Zeile ist \noptional: hier geben Sie einen Link ein, "
                       "der beim Anklicken der Zeile aktiviert wird. Die dritte Zeile \ngibt "
                       "die relative Lage des Zeichenordners an, in dem die Bildzeichen "
                       "enthalten sind. \nVoreinstellung: Der Texturfont 20 aus der "
                       "Internetpräsentation www.ruvo.example\n    \nNach Drücken der "
                       "\"Start-Taste\" erscheint in diesem Feld der html-Code der Zeile. "
                       "Kopieren Sie \ndiese in Ihren html-Quelltext.\n"));
    pane->setFont(fieldFont);
    add<QLineEdit>(&window, QRect(16, 32, 713, 26), QStringLiteral("Hier Textzeile eingeben"))
        ->setFont(fieldFont);
    add<QLineEdit>(&window, QRect(16, 168, 713, 26),
                   QStringLiteral("http://www.ruvo.example/sig/fr-sw20"))
        ->setFont(fieldFont);
    add<QPushButton>(&window, QRect(760, 216, 89, 121), QStringLiteral("BitBtn2"));
    // Hidden explicitly, so window.show() does not bring it up with the others. It is still
    // constructed, and it shares its place with the next button.
    add<QPushButton>(&window, QRect(752, 378, 105, 85), QStringLiteral("BitBtn3"))->hide();
    add<QPushButton>(&window, QRect(752, 376, 105, 81), QStringLiteral("BitBtn4"));
    window.show();
    return application.exec();
}
