// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QKeySequence>

class QAction;
class QMenu;

// One item of an edit control's context menu as Qt's own editors add it: the text in the
// application's language from Qt's `context`, the shortcut behind a tab unless the
// application hides them, and the theme's icon where it has one.
QAction *addEditMenuItem(QMenu *menu, const char *context, const char *source,
                         QKeySequence::StandardKey key, const char *iconName, bool enabled);
