// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QKeyEvent;

// Whether a key's text goes into a text field, by the rule of Qt's own editors: printable
// text, format characters and private use, but not Ctrl's commands, while AltGr (Ctrl+Alt)
// types characters. A tab is text only to a field that takes tabs.
bool isTypedText(const QKeyEvent *event, bool takesTabs = false);
