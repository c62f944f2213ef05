// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>

// The window's background, 894 x 591: a dark painted wall under the title and dedication,
// with a portrait in an arched blue frame between two lettered panels.
QImage drawBackground();

// Mean of all three channels of all pixels, in per cent of full scale.
double meanBrightnessPercent(const QImage &picture);
