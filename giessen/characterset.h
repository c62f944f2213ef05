// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which characters a run casts, in code page 1252 as the composer has them.

#include <QString>

#include <string>

// Every character of code page 1252 that a picture on the web can stand for: the ones a
// person can type and see, that is neither a control nor one of the five bytes the code
// page leaves undefined, without those whose picture no browser can ever load.
std::string castableCharacters();

// The characters of `text`, each once, in the order the text first has them. Throws a
// Failure that names a character outside code page 1252, or bytes that are not UTF-8.
std::string charactersOf(const QString &text, const QString &where);
