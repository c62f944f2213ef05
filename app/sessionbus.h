// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop's session bus, which Qt talks to (accessibility, the platform theme).

#pragma once

// Where no session bus runs, tells the D-Bus library not to start one. Call before the
// application object is made.
void launchNoSessionBus();
