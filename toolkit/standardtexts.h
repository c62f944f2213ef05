// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTranslator>

// The texts that Qt itself shows in the window, in German as the platform shows them to
// the program's users: the input fields' context menu, the scroll bars' context menu and
// the key names of its shortcuts. Built into the program, so no file is read for them.
class StandardTexts : public QTranslator
{
    Q_OBJECT

public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }
};
