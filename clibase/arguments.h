// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Command-line arguments as text, and how the tools' messages name a character in one.

#include <QString>
#include <QStringList>
#include <QStringView>

// The arguments, program name first, decoded from UTF-8. Bytes that are not UTF-8 become
// U+0000, which no argument can hold otherwise, so that the text holding them is refused
// at its turn.
QStringList decodeArguments(int argc, char **argv);

// The column of the character at `index`, counted in characters from 1, so that one
// beyond the BMP is one column, not two.
qsizetype characterColumn(QStringView text, qsizetype index);

// „x“ (U+0078) for the character at `index`; the code point alone for a control or
// format character, which would be invisible or act on the terminal.
QString characterName(QStringView text, qsizetype index);

// A text from outside (a server's, a file's, a user's) as a message shows it: every control
// character as \x1B or \u009B, so that none acts on the terminal, and at most `limit`
// characters, with "…" after a cut.
QString visibleText(QStringView text, qsizetype limit = 200);
