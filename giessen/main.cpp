// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// ruvo-giessen: the type foundry. Casts a character folder of GIF pictures from a font,
// one per character, named as the composer's lines ask for them.

#include "clibase/arguments.h"
#include "clibase/failure.h"
#include "clibase/germanparser.h"
#include "clibase/standardstreams.h"
#include "codepage/codepage.h"
#include "composer/setzen.h"
#include "composer/webpicture.h"
#include "giessen/characterset.h"
#include "giessen/commandline.h"
#include "giessen/densityfolders.h"
#include "giessen/giffile.h"
#include "giessen/kerning.h"
#include "giessen/metricsrecord.h"
#include "giessen/picturefolder.h"
#include "giessen/typecaster.h"
#include "giessen/typeface.h"
#include "ruvoversion.h"

#include <QGuiApplication>

#include <cerrno>
#include <new>
#include <unistd.h>

namespace {

const QString program = QString::fromLatin1(programName);

// The report on standard error, and a progress line that only a terminal gets, since it
// is overwritten in place.
class Report
{
public:
    explicit Report(qsizetype total) : m_total(total), m_terminal(::isatty(STDERR_FILENO)) {}

    void progress(qsizetype done, const QString &name)
    {
        if (m_terminal) {
            writeToStandardError(QStringLiteral("\r\033[K%1: gießt %2 von %3: %4")
                                     .arg(program)
                                     .arg(done)
                                     .arg(m_total)
                                     .arg(name));
            m_progressShown = true;
        }
    }

    void line(const QString &text)
    {
        clearProgress();
        writeToStandardError(QStringLiteral("%1: %2\n").arg(program, text));
    }

    void clearProgress()
    {
        if (m_progressShown)
            writeToStandardError(QStringLiteral("\r\033[K"));
        m_progressShown = false;
    }

private:
    qsizetype m_total;
    bool m_terminal;
    bool m_progressShown = false;
};

struct Counts
{
    int cast = 0;
    int kept = 0;
    int leftOut = 0;
    int warned = 0;
};

QString summary(const Counts &counts, const QString &folder)
{
    return QStringLiteral("%1 %2 in „%3“ gegossen, %4 behalten, %5 ausgelassen, %6 mit Warnung.")
        .arg(counts.cast)
        .arg(counts.cast == 1 ? QStringLiteral("Bild") : QStringLiteral("Bilder"), folder)
        .arg(counts.kept)
        .arg(counts.leftOut)
        .arg(counts.warned);
}

QString leftoversLine(int removed)
{
    return QStringLiteral("%1 halb geschriebene%2 Bild%3 eines abgebrochenen Laufs entfernt.")
        .arg(removed)
        .arg(removed == 1 ? QStringLiteral("s") : QString())
        .arg(removed == 1 ? QString() : QStringLiteral("er"));
}

ExitStatus castFolder(const Settings &settings)
{
    const std::string characters =
        settings.zeichen ? charactersOf(*settings.zeichen, QStringLiteral("--zeichen"))
                         : castableCharacters();
    const Typeface font(settings.schrift, settings.stil, settings.groesse);
    const DensityFolders folders(settings.ordner, settings.dichten,
                                 settings.versatz ? offsetSteps : 1);
    // Every picture the font can give fits the same height, so that pictures cast in
    // separate runs into one folder still line up.
    const Typecaster caster(font, codepage::toUnicode(castableCharacters() + characters));
    const Colours colours{settings.farbe, settings.hintergrund, settings.seitenfarbe};
    const Kerning kerning(font.file(), font.faceIndex(), settings.groesse);
    MetricsRecord metrics(caster, kerning, settings.groesse);
    for (const auto &[step, density] : folders.all())
        metrics.addFolder(density, folders.at(density, step), step);

    Report report(qsizetype(characters.size()));
    int removed = 0;
    for (const auto &[step, density] : folders.all())
        removed += folders.at(density, step).leftoversRemoved();
    if (removed > 0)
        report.line(leftoversLine(removed));
    Counts counts;
    qsizetype done = 0;
    for (const char character : characters) {
        const QString unicode = codepage::toUnicode(std::string_view(&character, 1));
        const QString name = characterName(unicode, 0);
        const QString fileName = codepage::toUnicode(pictureFileName(character));
        report.progress(++done, name);

        const WebPictureNote note = webPictureNote(character);
        // Asked for by name, "#" and "\\" are cast: percent-encoded addresses reach them.
        const bool onlyEncoded = settings.zeichen && (character == '#' || character == '\\');
        if (note.trouble == WebPictureTrouble::neverLoads && !onlyEncoded) {
            report.line(QStringLiteral("%1 ausgelassen: %2.")
                            .arg(name, QString::fromUtf8(note.reason.data(),
                                                         qsizetype(note.reason.size()))));
            ++counts.leftOut;
            continue;
        }
        if (const QString lack = font.whyLeftOut(unicode.front()); !lack.isEmpty()) {
            report.line(QStringLiteral("%1 ausgelassen: %2.").arg(name, lack));
            ++counts.leftOut;
            continue;
        }
        const QString blank = font.whyBlank(unicode.front());
        for (const auto &[step, density] : folders.all()) {
            const PictureFolder &target = folders.at(density, step);
            const QString path = target.pathOf(fileName);
            const QString keptLine =
                QStringLiteral("%1 behalten: „%2“ gibt es schon (--ueberschreiben ersetzt es).")
                    .arg(name, path);
            if (!settings.ueberschreiben && target.holds(fileName)) {
                report.line(keptLine);
                metrics.kept(character, density, step);
                ++counts.kept;
                continue;
            }
            const QByteArray picture = encodeGif(
                caster.cast(unicode.front(), density, qreal(step) / offsetSteps), colours);
            if (target.write(fileName, picture, settings.ueberschreiben) ==
                PictureFolder::Outcome::kept) {
                report.line(keptLine);
                metrics.kept(character, density, step);
                ++counts.kept;
                continue;
            }
            metrics.cast(character, density, step);
            ++counts.cast;
            if (density != 1 || step != 0)
                continue;
            if (onlyEncoded) {
                report.line(QStringLiteral("%1 gegossen als „%2“, aber: nur Zeilen von "
                                           "„ruvo-setzen --kodieren“ zeigen es.")
                                .arg(name, path));
                ++counts.warned;
            } else if (note.trouble == WebPictureTrouble::strictServersRefuse) {
                report.line(
                    QStringLiteral("%1 gegossen als „%2“, aber: %3.")
                        .arg(name, path,
                             QString::fromUtf8(note.reason.data(), qsizetype(note.reason.size()))));
                ++counts.warned;
            } else if (!blank.isEmpty()) {
                report.line(
                    QStringLiteral("%1 gegossen als „%2“, aber: %3.").arg(name, path, blank));
                ++counts.warned;
            }
        }
    }
    metrics.write();
    const bool nothingCast = !characters.empty() && counts.cast == 0 && counts.kept == 0;
    if (nothingCast)
        report.line(QStringLiteral("Kein Bild gegossen: jedes Zeichen wurde ausgelassen."));
    report.line(summary(counts, settings.ordner));
    // A text asked for these characters; its line would miss their pictures. A folder
    // without any picture is of no use to any line.
    return (settings.zeichen && counts.leftOut > 0) || nothingCast ? exitPicturesMissing : exitDone;
}

void writeOut(const QString &text)
{
    if (!writeToStandardOutput(text)) {
        throw Failure{exitReadWriteError,
                      QStringLiteral("%1: Die Ausgabe lässt sich nicht schreiben: %2.\n")
                          .arg(program, systemErrorText(errno))};
    }
}

ExitStatus run(const Settings &settings)
{
    switch (settings.request) {
    case Settings::Request::Help:
        writeOut(helpText());
        return exitDone;
    case Settings::Request::Version:
        writeOut(versionText());
        return exitDone;
    case Settings::Request::Cast:
        return castFolder(settings);
    }
    return exitDone;
}

} // namespace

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
    QCoreApplication::setApplicationName(program);
    QCoreApplication::setApplicationVersion(QString::fromUtf8(ruvo::releaseVersion));
    installGermanParserMessages();

    try {
        return run(parseCommandLine(arguments));
    } catch (const Failure &failure) {
        writeToStandardError(failure.message);
        return failure.status;
    } catch (const std::bad_alloc &) {
        writeToStandardError(QStringLiteral("%1: Zu wenig Speicher.\n").arg(program));
        return exitReadWriteError;
    }
}
