// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What ruvo-giessen does for a call: the cast of a character folder, its help.

#include "clibase/failure.h"
#include "giessen/commandline.h"
#include "typemetrics/foldernames.h"

#include <functional>

class PictureFolder;

// What a folder's file system does with names: PictureFolder::probeNameRules(), or what
// a test says of a folder of its own.
using NameProbe = std::function<NameRules(const PictureFolder &folder)>;

// Answers the call, with its report on standard error; throws a Failure that stops it.
ExitStatus run(const Settings &settings);
ExitStatus run(const Settings &settings, const NameProbe &probe);
