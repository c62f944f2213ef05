// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// ruvo-giessen: the type foundry. Casts a character folder of GIF pictures from a font,
// one per character, named as the composer's lines ask for them.

#include "clibase/arguments.h"
#include "clibase/failure.h"
#include "clibase/germanparser.h"
#include "clibase/standardstreams.h"
#include "giessen/commandline.h"
#include "giessen/requests.h"
#include "ruvoversion.h"

#include <QGuiApplication>

#include <new>

int main(int argc, char *argv[])
{
    holdClosedStandardStreams();
    // Taken before the application object, which may remove arguments of its own.
    const QStringList arguments = decodeArguments(argc, argv);
    // The pictures are drawn off screen; no display is needed, and none is opened.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform's start-up talks of the desktop session (its runtime folder, say), and
    // the font engine of glyphs it fails on; the report says what matters in its own words
    // and is kept free of the toolkit's.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QGuiApplication application(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(programName));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(ruvo::releaseVersion));
    installGermanParserMessages();

    try {
        return run(parseCommandLine(arguments));
    } catch (const Failure &failure) {
        writeToStandardError(failure.message);
        return failure.status;
    } catch (const std::bad_alloc &) {
        writeToStandardError(
            QStringLiteral("%1: Zu wenig Speicher.\n").arg(QString::fromLatin1(programName)));
        return exitReadWriteError;
    }
}
