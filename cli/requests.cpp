// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/requests.h"

#include "cli/commandline.h"
#include "cli/foldercheck.h"
#include "cli/linewriter.h"
#include "cli/linkbreak.h"
#include "cli/output.h"
#include "cli/page.h"
#include "cli/picturetrouble.h"
#include "cli/textinput.h"
#include "cli/typesetline.h"
#include "cli/webcheck.h"
#include "clibase/arguments.h"
#include "clibase/failure.h"
#include "clibase/standardstreams.h"
#include "composer/setzen.h"
#include "platform/platform.h"
#include "typemetrics/characterfolder.h"

#include <array>
#include <new>
#include <optional>

namespace {

// Hands each text to `handle` in code page 1252: the TEXT arguments, or else the lines
// of standard input.
template <typename Handle>
void forEachText(const Settings &settings, Output &output, const Handle &handle)
{
    if (!settings.texts.isEmpty()) {
        for (qsizetype i = 0; i < settings.texts.size(); ++i) {
            handle(argumentToComposer(settings.texts[i],
                                      QStringLiteral("Text-Argument %1").arg(i + 1)));
        }
        return;
    }
    if (platform::isTerminal(platform::standardInput) &&
        platform::isTerminal(platform::standardError))
        writeToStandardError(QStringLiteral("%1: liest Zeilen von der Tastatur; %2.\n")
                                 .arg(QString::fromLatin1(programName),
                                      QString::fromUtf8(platform::endOfInputHint())));
    LineReader reader(platform::standardInput, [&output] { output.flush(); });
    while (const auto line = reader.next())
        handle(inputLineToComposer(*line, reader.lineNumber()));
}

// The local folder whose metrics --satz reads: --satzdaten, or else the folder itself.
QString metricsFolder(const Settings &settings)
{
    if (!settings.satzdaten.isEmpty())
        return settings.satzdaten;
    if (isWebAddress(settings.ordner)) {
        throw Failure{exitBadCall,
                      QStringLiteral("%1: --satz braucht die Satzdaten des Ordners, und „%2“ ist "
                                     "eine Webadresse: --satzdaten ORDNER nennt eine Kopie auf "
                                     "diesem Rechner.\n")
                          .arg(QString::fromLatin1(programName), settings.ordner)};
    }
    return settings.ordner.isEmpty() ? QStringLiteral(".") : settings.ordner;
}

// What the folder's pictures are, for the lines without --satz: as the metrics of a folder
// on this machine say, else GIF.
PictureFormat plainLineFormat(const Settings &settings)
{
    if (isWebAddress(settings.ordner))
        return PictureFormat::gif;
    return folderPictureFormat(settings.ordner.isEmpty() ? QStringLiteral(".") : settings.ordner);
}

void composeLines(const Settings &settings, Output &output)
{
    const std::string ordner = argumentToComposer(settings.ordner, QStringLiteral("--ordner"));
    const std::string link = argumentToComposer(settings.link, QStringLiteral("--link"));
    // --kodieren writes the link so that it cannot break the line.
    if (const QString warning = linkBreakWarning(settings.link);
        !settings.kodieren && !warning.isEmpty())
        writeToStandardError(warning);
    const Output::Encoding encoding =
        settings.cp1252 ? Output::Encoding::Cp1252 : Output::Encoding::Utf8;
    if (settings.seite)
        writePageHead(output, encoding, settings.seitenfarbe);
    // Only --satz reads the metrics, whose kerning table alone takes half a megabyte.
    std::optional<TypeMetrics> metrics;
    LineOptions options;
    options.alternative = settings.alt;
    options.encodedAddresses = settings.kodieren;
    // A fitted line keeps its words whole too.
    options.form = {settings.woerter || settings.einpassen, settings.einpassen};
    if (settings.satz) {
        metrics = readTypeMetrics(metricsFolder(settings));
        options.satz = &*metrics;
    } else {
        options.format = plainLineFormat(settings);
    }
    LineWriter lines(output, ordner, link, options);
    forEachText(settings, output, [&lines](std::string_view text) { lines.write(text); });
    if (settings.seite)
        writePageFoot(output);
}

// The server is asked once every text is read, for all pictures at once. A text that
// cannot be set stops the reading; the texts before it are checked all the same.
// With --satz the lines name the denser pictures too, where their metrics list them, and
// the offsets' pictures where their places ask for them.
std::vector<AskedFolder> namedFolders(const Settings &settings, const TypeMetrics &metrics)
{
    return settings.satz ? foldersToAsk(metrics) : std::vector<AskedFolder>{{}};
}

// What of `text` each folder is asked for, in the order of `folders`.
std::vector<std::string> namedIn(const std::vector<AskedFolder> &folders,
                                 const TypeMetrics &metrics, std::string_view text)
{
    return askedIn(folders, metrics.base.any() ? picturesByOffset(metrics, text)
                                               : std::vector{std::string(text)});
}

// The check's closing line, after its report: on standard error, which scripts that read
// the report leave aside.
void closeCheck(Output &output, const CheckTally &tally)
{
    output.flush();
    writeToStandardError(checkSummary(tally));
}

ExitStatus checkWebFolder(const Settings &settings, Output &output)
{
    const std::string ordner = argumentToComposer(settings.ordner, QStringLiteral("--ordner"));
    const TypeMetrics metrics =
        settings.satz ? readTypeMetrics(metricsFolder(settings)) : TypeMetrics{};
    const std::vector<AskedFolder> folders = namedFolders(settings, metrics);
    std::vector<WebFolderCheck> checks;
    const NamedTrouble troubleNamed = noTroubleNamed();
    for (const AskedFolder &folder : folders)
        checks.emplace_back(namedPath(ordner, folder.place), settings.zeitlimit, settings.kodieren,
                            metrics.base.format, troubleNamed);
    std::optional<Failure> stopped;
    try {
        forEachText(settings, output, [&](std::string_view text) {
            const std::vector<std::string> named = namedIn(folders, metrics, text);
            for (std::size_t i = 0; i < checks.size(); ++i)
                checks[i].addText(named[i]);
        });
    } catch (const Failure &failure) {
        stopped = failure;
    }
    bool anyMissing = false;
    CheckTally tally;
    for (WebFolderCheck &check : checks) {
        for (const QString &line : check.run())
            output.writeLine(QStringView(line));
        anyMissing = anyMissing || check.anyMissing();
        tally += check.tally();
    }
    if (stopped)
        throw *stopped;
    closeCheck(output, tally);
    return anyMissing ? exitPicturesMissing : exitDone;
}

ExitStatus checkFolder(const Settings &settings, Output &output)
{
    if (isHttpAddress(settings.ordner))
        return checkWebFolder(settings, output);
    if (isWebAddress(settings.ordner)) {
        throw Failure{exitBadCall,
                      QStringLiteral("%1: --pruefen prüft Ordner auf diesem Rechner und Webordner "
                                     "mit http:// oder https://; „%2“ ist keins von beiden.\n")
                          .arg(QString::fromLatin1(programName), settings.ordner)};
    }
    const std::string ordner = argumentToComposer(settings.ordner, QStringLiteral("--ordner"));
    // Without a folder the pictures lie beside the page, here: the current folder.
    const QString folder = settings.ordner.isEmpty() ? QStringLiteral(".") : settings.ordner;
    const TypeMetrics metrics =
        settings.satz ? readTypeMetrics(metricsFolder(settings)) : TypeMetrics{};
    const std::vector<AskedFolder> folders = namedFolders(settings, metrics);
    std::vector<FolderListing> listings;
    for (const AskedFolder &named : folders) {
        listings.emplace_back(QString::fromUtf8(
            QByteArray::fromStdString(localPath(folder.toStdString(), named.place))));
    }
    std::vector<PictureCheck> checks;
    const NamedTrouble troubleNamed = noTroubleNamed();
    for (std::size_t i = 0; i < folders.size(); ++i)
        checks.emplace_back(listings[i], namedPath(ordner, folders[i].place), settings.kodieren,
                            settings.satz ? metrics.base.format : folderPictureFormat(folder),
                            troubleNamed,
                            recordedUnheld(metricsPath(folder.toStdString(), folders[i].place)));
    const QString folderTrouble = folderTroubleLine(ordner, settings.kodieren);
    if (!folderTrouble.isEmpty())
        output.writeLine(QStringView(folderTrouble));
    forEachText(settings, output, [&](std::string_view text) {
        const std::vector<std::string> named = namedIn(folders, metrics, text);
        for (std::size_t i = 0; i < checks.size(); ++i) {
            for (const QString &line : checks[i].missingPictures(named[i]))
                output.writeLine(QStringView(line));
        }
    });
    bool anyMissing = !folderTrouble.isEmpty();
    CheckTally tally;
    tally.folderNeverShown = !folderTrouble.isEmpty();
    std::array<bool, 256> unheld{};
    for (const PictureCheck &check : checks) {
        anyMissing = anyMissing || check.anyMissing();
        tally += check.tally();
        for (const char character : check.unheld())
            unheld[static_cast<unsigned char>(character)] = true;
    }
    std::string unheldCharacters;
    for (int byte = 0; byte < 256; ++byte) {
        if (unheld[std::size_t(byte)])
            unheldCharacters += char(byte);
    }
    if (!unheldCharacters.empty()) {
        output.flush();
        writeToStandardError(unheldSummary(settings.ordner, unheldCharacters));
    }
    closeCheck(output, tally);
    return anyMissing ? exitPicturesMissing : exitDone;
}

ExitStatus answer(const Settings &settings, Output &output)
{
    switch (settings.request) {
    case Settings::Request::Help:
        output.writeUtf8(helpText());
        return exitDone;
    case Settings::Request::Version:
        output.writeUtf8(versionText());
        return exitDone;
    case Settings::Request::Check:
        return checkFolder(settings, output);
    case Settings::Request::Compose:
        composeLines(settings, output);
        return exitDone;
    }
    return exitDone;
}

} // namespace

ExitStatus run(const Settings &settings, Output &output)
{
    QString problem;
    ExitStatus status = exitDone;
    try {
        status = answer(settings, output);
        output.flush();
        return status;
    } catch (const Failure &failure) {
        problem = failure.message;
        status = failure.status;
    } catch (const std::bad_alloc &) {
        problem = QStringLiteral("%1: Zu wenig Speicher.\n").arg(QString::fromLatin1(programName));
        status = exitReadWriteError;
    }
    // The lines before the problem stay written. When they cannot be, that is said first,
    // and a problem after them does not hide it.
    try {
        output.flush();
    } catch (const Failure &writeFailure) {
        problem = writeFailure.message + problem;
        status = writeFailure.status;
    }
    writeToStandardError(problem);
    return status;
}
