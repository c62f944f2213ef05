// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What ruvo-setzen does for a call: its lines, its check of a folder, its help.

#include "cli/commandline.h"
#include "cli/output.h"
#include "clibase/failure.h"

// Answers the call on `output`, and says on standard error what stopped it; the lines
// written before a problem stay written.
ExitStatus run(const Settings &settings, Output &output);
