// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/fontconfiguration.h"

#include "platform/platform.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// The folders as fontconfig names them on Windows: the system's fonts, those a user
// installs for themself (%LOCALAPPDATA%\Microsoft\Windows\Fonts), and the cache under the
// user's local application data.
constexpr char windowsFonts[] = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>WINDOWSFONTDIR</dir>
  <dir>%1</dir>
  <cachedir>%2</cachedir>
</fontconfig>
)";

// fontconfig asks Windows for the user's folders in the ANSI code page, which cannot name
// one beyond it ("C:\Users\Łukasz"): such a folder goes in by its short form instead.
QByteArray configurationText()
{
    QString fonts = QStringLiteral("WINDOWSUSERFONTDIR");
    QString cache = QStringLiteral("LOCAL_APPDATA_FONTCONFIG_CACHE");
    const std::string local = QDir::toNativeSeparators(QStandardPaths::writableLocation(
                                                           QStandardPaths::GenericDataLocation))
                                  .toStdString();
    const std::string narrow = platform::pathForNarrowCalls(local);
    if (!local.empty() && !narrow.empty() && narrow != local) {
        const QString folder = QString::fromStdString(narrow).toHtmlEscaped();
        fonts = folder + QStringLiteral("\\Microsoft\\Windows\\Fonts");
        cache = folder + QStringLiteral("\\fontconfig\\cache");
    }
    return QString::fromLatin1(windowsFonts).arg(fonts, cache).toUtf8();
}

} // namespace

FcConfig *fontConfiguration()
{
    static FcConfig *const configuration = [] {
        FcConfig *made = FcConfigCreate();
        if (made == nullptr)
            return made;
        const QByteArray text = configurationText();
        if (!FcConfigParseAndLoadFromMemory(
                made, reinterpret_cast<const FcChar8 *>(text.constData()), FcTrue) ||
            !FcConfigBuildFonts(made)) {
            FcConfigDestroy(made);
            return static_cast<FcConfig *>(nullptr);
        }
        FcConfigSetCurrent(made);
        return made;
    }();
    return configuration;
}

QString scannedFontPath(const char *file)
{
    // Qt's local 8-bit encoding is the ANSI code page on Windows.
    return QString::fromLocal8Bit(file);
}

const char *whereFamiliesAreListed()
{
    return "Die Familien nennt Windows unter Einstellungen > Personalisierung > Schriftarten.";
}

const FamilyListing &familyListing()
{
    // No line continues the example: cmd and PowerShell would each want another sign.
    static constexpr FamilyListing listing{
        "Schriftfamilie (Einstellungen > Personalisierung > Schriftarten) oder Schriftdatei",
        "Stil der Schrift (dort unter der Familie), etwa Bold",
        R"(SCHRIFT ist eine Familie unter dem Namen, den Windows unter Einstellungen >
Personalisierung > Schriftarten nennt (die Schriften des Systems und die für den
Benutzer installierten; auch mit der Gießerei, wie Qt sie nennt: „Nimbus Roman
[urw]“), oder eine Schriftdatei mit Umrissen: TrueType, OpenType, Type 1.
--stil wählt einen ihrer Stile, wie Windows sie dort unter der Familie nennt
(Bold, Italic, Semi Bold usw.);)",
        R"(ruvo-giessen --schrift C:\Windows\Fonts\georgia.ttf --ordner serif --groesse 32)",
    };
    return listing;
}
