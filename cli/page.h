// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The preview page: a whole HTML document around the composed lines, so that a browser
// shows them as the author's page would.

#include "cli/output.h"

// Before the first line: the doctype, a character set that matches the bytes written,
// the title, and the opening of the body, in `colour` (#rrggbb) unless that is empty.
void writePageHead(Output &output, Output::Encoding encoding, const QString &colour);

// After the last line.
void writePageFoot(Output &output);
