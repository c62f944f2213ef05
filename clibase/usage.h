// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tools' help texts and usage messages share: the table of options, and a wrong
// call told in a few lines that end with where the help is.

#include "clibase/failure.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

struct Usage
{
    QString program;
    QString line; // "Aufruf: ..." without a line end

    // A usage error: the problem, the usage line, the hint if any, and where help is.
    Failure failure(const QString &problem, const QString &hint = {}) const;

    // Parses the arguments; throws failure() when the parser refuses them. An unknown
    // option gets `unknownOptionHint` as its hint.
    void parse(QCommandLineParser &parser, const QStringList &arguments,
               const QString &unknownOptionHint = {}) const;
};

// The two options every tool has, worded alike.
QCommandLineOption helpOption();
QCommandLineOption versionOption();

// What --version writes, as GNU tools write it: the tool, the package and its version,
// the copyright, the licence and that there is no warranty.
QString gnuVersionText(const QString &program);

// An option's name as it is typed: the parser reports names without their dashes.
QString dashed(const QString &name);

// A row of the options table that is no option of the parser ("--").
struct HelpRow
{
    QString left;
    QString description;
};

// The options, one a line: names and value name, then the description, aligned.
QString optionsTable(const QList<QCommandLineOption> &options, const QList<HelpRow> &more = {});
