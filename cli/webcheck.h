// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The check of a character folder on a web server: does the server hand out, as GIF,
// every picture the texts need?

#include "cli/foldercheck.h"
#include "composer/setzen.h"

#include <QString>
#include <QStringList>

#include <array>
#include <string>
#include <string_view>

// An address that starts with http:// or https://, the schemes a page's pictures load by.
bool isHttpAddress(QStringView folder);

class WebFolderCheck
{
public:
    // `folder` is in code page 1252, as in the composed lines; `encoded`: the lines'
    // addresses are percent-encoded. The whole check ends after `timeLimitMs`.
    // `format`: what the folder's pictures are. As with PictureCheck, a character's
    // trouble is named where `named` lacks it.
    WebFolderCheck(std::string folder, int timeLimitMs, bool encoded = false,
                   PictureFormat format = PictureFormat::gif,
                   NamedTrouble named = noTroubleNamed());

    // Notes the characters of `text` that no earlier text had.
    void addText(std::string_view text);

    // Asks the server for every picture, all at once, and returns the report lines in
    // the order the texts first need the pictures. Throws a Failure when the server
    // cannot be asked at all.
    QStringList run();

    // Pictures missing, refused or of the wrong type, or characters that can never show.
    bool anyMissing() const { return m_anyMissing; }
    const CheckTally &tally() const { return m_tally; }

private:
    std::string m_folder;
    int m_timeLimitMs;
    bool m_encoded;
    PictureFormat m_format;
    NamedTrouble m_named;
    CheckTally m_tally;
    std::array<bool, 256> m_seen{};
    std::string m_characters; // in order of first use
    bool m_anyMissing = false;
};
