// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// A library that answers to libcurl's name and holds nothing of it.
int curlWithoutFunctions = 0;
