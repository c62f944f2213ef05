// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The module of the main window: its form class, the output pane's write rule, and the
// commands behind the picture buttons with the two operating modes.

#include "toolkit/tform.h"
#include "ui_tform1.h"

#include <string>
#include <string_view>

// The controls keep the names of the window description; what each one is for:
//
//   Edit1    the text to set
//   Edit2    the link the row of pictures leads to (may be empty)
//   Edit3    the character folder
//   Memo3    the output pane, where every message and the HTML line appear
//   BitBtn1  the main switch: composes the line (or writes the notice in automatic mode)
//   BitBtn2  STOP: writes the instructions
//   BitBtn3  the mode switch shown in automatic mode: back to manual mode
//   BitBtn4  the mode switch shown in manual mode: on to automatic mode
//   Image1   the background picture
class TForm1 : public TForm, public Ui::TForm1
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

public slots:
    void aktivieren();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
};

// The one main window; every handler reaches the controls through it.
extern TForm1 *Form1;

// The operating mode: empty before the first command, then "hand" or "automat".
extern std::string modus;

// The output pane's write rule: "#" clears the pane, any other text goes in front of what
// it holds; either way the pane is shown. The text is moved on into the pane.
void ausgeben(std::string_view text);

// The notice that automatic mode is not part of this version.
void hinweisen();

// The manual composition run: the HTML line of the three input lines into the pane.
void handsetzen();

// The module's finalisation: its strings and the composer's are emptied at the end.
void abschliessen();
