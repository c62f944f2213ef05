// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Colours as a web author writes them: #rgb, #rrggbb, #rgba, #rrggbbaa (alpha last, as
// CSS has it), or a colour name.

#include <QColor>
#include <QString>

#include <optional>

// None when the text is no colour in one of those forms; the colour may be transparent.
std::optional<QColor> webColour(const QString &text);
