// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/editmenu.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMenu>

// Builds one menu entry from a translated label, an optional shortcut text and a theme icon, and
// returns the action, which the menu owns, for the caller to connect.
QAction *addEditMenuItem(QMenu *menu, const char *context, const char *source,
                         QKeySequence::StandardKey key, const char *iconName, bool enabled)
{
    QString item = QCoreApplication::translate(context, source);
    const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
    // A key without a binding, such as UnknownKey, gives an empty string, and the label then gets
    // no dangling tab.
    if (!shortcut.isEmpty() &&
        !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
        item += u'\t' + shortcut;
    QAction *action = menu->addAction(item);
    action->setEnabled(enabled);
    const QIcon icon = QIcon::fromTheme(QString::fromLatin1(iconName));
    if (!icon.isNull())
        action->setIcon(icon);
    return action;
}
