// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The name ruvo-setzen's messages begin with.
inline constexpr char programName[] = "ruvo-setzen";
