// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// ruvo-setzen: the HTML lines of Ruvo's main switch, for scripts and many lines at once,
// and a check of a character folder against the texts it is to set.

#include "cli/commandline.h"
#include "cli/output.h"
#include "cli/requests.h"
#include "clibase/arguments.h"
#include "clibase/failure.h"
#include "clibase/germanparser.h"
#include "clibase/standardstreams.h"
#include "ruvoversion.h"

#include <QCoreApplication>

#include <unistd.h>

int main(int argc, char *argv[])
{
    holdClosedStandardStreams();
    // Taken before the application object, which may remove arguments of its own.
    const QStringList arguments = decodeArguments(argc, argv);
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(programName));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(ruvo::releaseVersion));
    installGermanParserMessages();

    Settings settings;
    try {
        settings = parseCommandLine(arguments);
    } catch (const Failure &failure) {
        writeToStandardError(failure.message);
        return failure.status;
    }
    Output output(STDOUT_FILENO,
                  settings.cp1252 ? Output::Encoding::Cp1252 : Output::Encoding::Utf8);
    return run(settings, output);
}
