// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The options of ruvo-setzen, its help, and its messages for a wrong call.

#include "cli/programname.h"

#include <QString>
#include <QStringList>

struct Settings
{
    enum class Request
    {
        Compose,
        Check,
        Help,
        Version
    };

    Request request = Request::Compose;
    QString ordner;
    QString link;
    bool cp1252 = false;
    bool seite = false;     // a whole HTML page around the lines
    QString seitenfarbe;    // #rrggbb; empty: the browser's own
    bool alt = false;       // the text as alt of the first picture
    bool satz = false;      // pictures placed and sized as the font sets them
    QString satzdaten;      // where their metrics are; empty: in the folder itself
    bool kodieren = false;  // the pictures' addresses percent-encoded
    bool woerter = false;   // each word's pictures kept together
    bool einpassen = false; // the line set as type scaled down to fit its box
    int zeitlimit = 60'000; // in milliseconds, for checking a folder on a web server
    QStringList texts;      // empty: the texts are the lines of standard input
};

// Throws a Failure with a short usage message when the call is wrong.
Settings parseCommandLine(const QStringList &arguments);

QString helpText();
QString versionText();
