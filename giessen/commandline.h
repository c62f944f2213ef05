// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The options of ruvo-giessen, its help, and its messages for a wrong call.

#include "giessen/programname.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct Settings
{
    enum class Request
    {
        Cast,
        Help,
        Version
    };

    Request request = Request::Cast;
    QString schrift;
    QString stil;               // empty: the family's regular face, the file's first
    QString ordner;             // with --zip: the folder inside the archive, the archive's name
    std::optional<QString> zip; // the whole folder into this zip archive instead
    int groesse = 48;
    QColor farbe;
    std::optional<QColor> hintergrund; // none: transparent
    QColor seitenfarbe;
    std::optional<QString> zeichen; // none: every character a picture can stand for
    bool ueberschreiben = false;
    QList<int> dichten{1}; // the densities cast, 1 first: ZIEL, then ZIEL/2x and so on
    bool versatz = false;  // also a quarter, a half and three quarters of a pixel to the right
    bool png = false;      // PNG pictures with an alpha channel, not GIF
};

// Throws a Failure with a short usage message when the call is wrong.
Settings parseCommandLine(const QStringList &arguments);

QString helpText();
QString versionText();
