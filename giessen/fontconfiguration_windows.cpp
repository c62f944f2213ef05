// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/fontconfiguration.h"

namespace {

// The folders as fontconfig names them on Windows: the system's fonts, those a user
// installs for themself (%LOCALAPPDATA%\Microsoft\Windows\Fonts), and the cache under the
// user's local application data.
constexpr char windowsFonts[] = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>WINDOWSFONTDIR</dir>
  <dir>WINDOWSUSERFONTDIR</dir>
  <cachedir>LOCAL_APPDATA_FONTCONFIG_CACHE</cachedir>
</fontconfig>
)";

} // namespace

FcConfig *fontConfiguration()
{
    static FcConfig *const configuration = [] {
        FcConfig *made = FcConfigCreate();
        if (made == nullptr)
            return made;
        if (!FcConfigParseAndLoadFromMemory(made, reinterpret_cast<const FcChar8 *>(windowsFonts),
                                            FcTrue) ||
            !FcConfigBuildFonts(made)) {
            FcConfigDestroy(made);
            return static_cast<FcConfig *>(nullptr);
        }
        FcConfigSetCurrent(made);
        return made;
    }();
    return configuration;
}

const char *whereFamiliesAreListed()
{
    return "Die Familien nennt Windows unter Einstellungen > Personalisierung > Schriftarten.";
}
