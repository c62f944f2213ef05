// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>

// The four picture strips of the buttons, four equal cells side by side: cell 1 at rest,
// cell 2 disabled, cell 3 held down, cell 4 unused by a push button.
QImage drawMainSwitchStrip(); // 476 x 175, BitBtn1
QImage drawStopStrip();       // 388 x 133, BitBtn2

enum class ModeSwitch
{
    ShownInAutomaticMode, // BitBtn3: rests upright on "Automatik", pressed turns to "Hand"
    ShownInManualMode,    // BitBtn4: rests on "Hand", pressed turns upright to "Automatik"
};
QImage drawModeSwitchStrip(ModeSwitch which); // 424 x 86
