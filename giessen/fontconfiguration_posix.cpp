// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/fontconfiguration.h"

FcConfig *fontConfiguration()
{
    return nullptr;
}

const char *whereFamiliesAreListed()
{
    return "Die Familien nennt „fc-list : family“.";
}
