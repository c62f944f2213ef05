// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/unit1.h"

#include "codepage/codepage.h"
#include "composer/setzen.h"

TForm1 *Form1 = nullptr;
std::string modus;

namespace {

constexpr std::string_view hand = "hand";
constexpr std::string_view automat = "automat";
constexpr std::string_view loeschen = "#"; // the text that clears the pane

constexpr std::string_view hinweis =
    " die Automatikfunktion ist leider in dieser Freeware-Version nicht enthalten.";

// Each piece goes in front of the ones before it, so the instructions are written last
// sentence first.
constexpr std::string_view anleitung[] = {
    " Kopieren Sie diese in Ihren html-Quelltext.",
    " Nach Dr\xFC"
    "cken der \"Start-Taste\" erscheint in diesem Feld der html-Code der Zeile. ",
    " in dem die Bildzeichen enthalten sind. ",
    " Die dritte Zeile gibt die relative Lage des Zeichenordners an,",
    " der beim Anklicken der Zeile aktiviert wird. ",
    " Die zweite Zeile ist optional: hier geben Sie einen Link ein,",
    " Die Oberste ist der zu setzende Text.",
    " Sie finden hier drei Eingabe-Zeilen.",
};

} // namespace

TForm1::TForm1(QWidget *parent) : TForm(parent)
{
    setupUi(this);
    // The program works in code page 1252: a character it lacks turns into "?" as soon as
    // it is typed or pasted into a line.
    for (TEdit *line : {Edit1, Edit2, Edit3})
        line->setCharacterRule({codepage::firstUnrepresentable, codepage::representable});
    finishCreate();
}

void TForm1::aktivieren()
{
    Form1->Edit1->setVisible(true);
    Form1->Edit2->setVisible(true);
    Form1->Edit3->setVisible(true);
}

void TForm1::BitBtn1Click()
{
    if (modus != hand && modus != automat) {
        modus = hand;
        Form1->Memo3->setVisible(true);
        Form1->BitBtn4->setVisible(true);
        Form1->BitBtn3->setVisible(false);
    }
    if (modus == automat)
        hinweisen();
    if (modus == hand)
        handsetzen();
}

void TForm1::BitBtn2Click()
{
    ausgeben(loeschen);
    for (std::string_view stueck : anleitung)
        ausgeben(stueck);
}

void TForm1::BitBtn3Click()
{
    modus = hand;
    Form1->BitBtn3->setVisible(false);
    Form1->BitBtn4->setVisible(true);
    Form1->Memo3->setVisible(true);
    Form1->Edit1->setVisible(true);
    Form1->Edit2->setVisible(true);
    Form1->Edit3->setVisible(true);
}

void TForm1::BitBtn4Click()
{
    modus = automat;
    Form1->BitBtn4->setVisible(false);
    Form1->BitBtn3->setVisible(true);
    Form1->Memo3->setVisible(false);
    Form1->Edit1->setVisible(false);
    Form1->Edit2->setVisible(false);
    Form1->Edit3->setVisible(false);
}

void ausgeben(std::string_view text)
{
    TMemo *pane = Form1->Memo3;
    // "#" leaves the pane empty whatever it held: put in front first, it would only have
    // the old content laid out once more, which for a long line costs as much as showing
    // the new one.
    if (text == loeschen) {
        pane->setVisible(true);
        pane->Clear();
        return;
    }
    const std::string firstLine = pane->Lines[0];
    // A long line is not copied once more only to put nothing behind it.
    if (firstLine.empty())
        pane->Lines[0] = text;
    else
        pane->Lines[0] = std::string(text) + firstLine;
    pane->setVisible(true);
}

void hinweisen()
{
    ausgeben(loeschen);
    ausgeben(hinweis);
}

void handsetzen()
{
    ausgeben(loeschen);
    const std::string folder = Form1->Edit3->Text();
    const std::string link = Form1->Edit2->Text();
    const std::string text = Form1->Edit1->Text();
    ausgeben(setzen(folder, link, text));
}

void abschliessen()
{
    modus.clear();
    leeren();
}
