// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "giessen/requests.h"

#include "clibase/arguments.h"
#include "clibase/failure.h"
#include "clibase/standardstreams.h"
#include "clibase/wholefolder.h"
#include "codepage/codepage.h"
#include "composer/setzen.h"
#include "composer/webpicture.h"
#include "giessen/characterset.h"
#include "giessen/densityfolders.h"
#include "giessen/giffile.h"
#include "giessen/kerning.h"
#include "giessen/leftovers.h"
#include "giessen/metricsrecord.h"
#include "giessen/picturefolder.h"
#include "giessen/pngfile.h"
#include "giessen/typecaster.h"
#include "giessen/typeface.h"
#include "giessen/ziparchive.h"
#include "platform/platform.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iterator>
#include <map>
#include <tuple>
#include <utility>

namespace {

// Carries out one call of the program: help and version text go to standard output, and a cast
// goes through castFolder. A cast first settles what could stop it (the archive's place, a record
// of another cast, names a folder cannot hold, pictures of unknown origin) and only then writes
// pictures, then the metrics, then the archive. Progress, warnings and the summary go to standard
// error through one Report, while Counts gathers the figures for the summary and the exit status.
// What makes the cast impossible is thrown as a Failure, whereas characters left out only change
// the exit status.
const QString program = QString::fromLatin1(programName);

// The report on standard error, and a progress line that only a terminal gets, since it
// is overwritten in place.
class Report
{
public:
    explicit Report(qsizetype total)
        : m_total(total), m_terminal(platform::isTerminal(platform::standardError))
    {
    }

    // Shows a line without a line end that the next call overwrites. The flag set here tells
    // clearProgress that there is something to wipe; without a terminal it stays false, so a
    // redirected report gets no progress text at all.
    void progress(qsizetype done, const QString &name)
    {
        if (m_terminal) {
            overwriteLineOnStandardError(QStringLiteral("%1: gießt %2 von %3: %4")
                                             .arg(program)
                                             .arg(done)
                                             .arg(m_total)
                                             .arg(name));
            m_progressShown = true;
        }
    }

    // Wipes the progress line first, or the message would be written onto the end of it. A failed
    // write is remembered and not thrown, so the cast goes on; castFolder asks for it at the end.
    void line(const QString &text)
    {
        clearProgress();
        if (!writeToStandardError(QStringLiteral("%1: %2\n").arg(program, text)))
            m_lost = true;
    }

    // A report that did not reach its reader is no report of success.
    bool lost() const { return m_lost; }

    void clearProgress()
    {
        if (m_progressShown)
            overwriteLineOnStandardError(QString());
        m_progressShown = false;
    }

private:
    qsizetype m_total;
    bool m_terminal;
    bool m_progressShown = false;
    bool m_lost = false;
};

// The members count different things. cast and kept count pictures, so a character cast into three
// folders adds three; leftOut counts characters, and only those asked for; warned goes up in the
// folder of density 1 and step 0 alone, so that a character is not counted again for its other
// folders.
struct Counts
{
    int cast = 0;
    int kept = 0;
    int leftOut = 0;
    int warned = 0;
};

// Only exactly one picture takes the singular; none at all reads "0 Bilder".
QString summary(const Counts &counts, const QString &folder)
{
    return QStringLiteral("%1 %2 in „%3“ gegossen, %4 behalten, %5 ausgelassen, %6 mit Warnung.")
        .arg(counts.cast)
        .arg(counts.cast == 1 ? QStringLiteral("Bild") : QStringLiteral("Bilder"), folder)
        .arg(counts.kept)
        .arg(counts.leftOut)
        .arg(counts.warned);
}

// The two endings change in opposite ways: 1 gives "1 halb geschriebenes Bild", 2 gives "2 halb
// geschriebene Bilder".
QString leftoversLine(int removed)
{
    return QStringLiteral("%1 halb geschriebene%2 Bild%3 eines abgebrochenen Laufs entfernt.")
        .arg(removed)
        .arg(removed == 1 ? QStringLiteral("s") : QString())
        .arg(removed == 1 ? QString() : QStringLiteral("er"));
}

// The characters of the folder whose pictures this cast is to make sure of: those asked
// for, and every one whose picture lies in a folder that does not record it as this
// cast's, so that no picture stays there that the metrics do not describe.
std::string charactersToCast(const std::string &asked, const DensityFolders &folders,
                             const MetricsRecord &metrics, bool recastOther)
{
    std::array<bool, 256> chosen{};
    // The cast to unsigned char matters where char is signed: a byte such as 0xE4 would otherwise
    // become a negative index.
    for (const char character : asked)
        chosen[static_cast<unsigned char>(character)] = true;
    for (const auto &[step, density] : folders.all()) {
        const MetricsRecord::Standing standing = metrics.standing(density, step);
        // Folders recorded as this cast's add nothing. Those of another cast add something only
        // when they are to be recast.
        if (standing == MetricsRecord::Standing::ours ||
            (standing == MetricsRecord::Standing::other && !recastOther))
            continue;
        // From the blank on: the control characters have no pictures.
        for (int byte = ' '; byte < 256; ++byte) {
            if (byte != 0x7F &&
                folders.at(density, step).holds(codepage::toUnicode(pictureFileName(char(byte)))))
                chosen[std::size_t(byte)] = true;
        }
    }
    // The characters asked for keep their order, and the added ones follow by byte value: asked
    // for "BA" with "C" found in a folder gives "BAC".
    std::string characters;
    for (const char character : asked)
        characters += character;
    for (int byte = 0; byte < 256; ++byte) {
        if (chosen[std::size_t(byte)] && asked.find(char(byte)) == std::string::npos)
            characters += char(byte);
    }
    return characters;
}

// The archive, written whole or not at all.
void writeArchive(const ZipArchive &archive, const QString &path, bool replace)
{
    const QByteArray bytes = archive.bytes(QDateTime::currentDateTime());
    if (bytes.isEmpty()) {
        throw Failure{exitReadWriteError,
                      QStringLiteral("%1: „%2“ würde größer, als ein ZIP-Archiv ohne seine "
                                     "64-Bit-Erweiterungen sein kann (4 GiB, 65535 Dateien).\n")
                          .arg(program, path)};
    }
    // For a bare file name such as "bilder.zip" this gives ".", so the temporary file still gets a
    // folder to stand in.
    const QString folder = QFileInfo(path).path();
    const platform::FileWriting writing = platform::writeThroughTemporary(
        path.toStdString(),
        PictureFolder::pathIn(folder, temporaryPattern(QFileInfo(path).fileName())).toStdString(),
        std::string_view(bytes.constData(), std::size_t(bytes.size())), replace);
    if (writing.outcome == platform::FileWriting::Outcome::kept) {
        throw Failure{exitBadCall,
                      QStringLiteral("%1: „%2“ gibt es schon; --ueberschreiben ersetzt es.\n")
                          .arg(program, path)};
    }
    if (writing.outcome != platform::FileWriting::Outcome::written) {
        throw Failure{exitReadWriteError,
                      QStringLiteral("%1: „%2“ lässt sich nicht schreiben: %3.\n")
                          .arg(program, path, systemErrorText(writing.error))};
    }
}

// The pictures the folders of the cast cannot hold by their names, each character once.
// What one folder cannot hold, none gets, so that a line finds a character's pictures in
// every folder it names or in none.
std::vector<UnheldPicture> unheldIn(const DensityFolders &folders, const std::string &characters,
                                    PictureFormat format, const NameProbe &probe)
{
    std::array<bool, 256> found{};
    std::vector<UnheldPicture> unheld;
    for (const auto &[step, density] : folders.all()) {
        const PictureFolder &folder = folders.at(density, step);
        if (folder.inArchive())
            continue;
        const NameRules rules = probe(folder);
        if (rules.holdsEveryName())
            continue;
        for (const UnheldPicture &picture :
             unheldPictures(characters, folder.entryNames(), rules, format)) {
            // std::exchange marks the character and returns the former mark in one step, so only
            // its first finding gets through.
            if (!std::exchange(found[static_cast<unsigned char>(picture.character)], true))
                unheld.push_back(picture);
        }
    }
    // The findings come folder by folder; sorting puts the report in one order whatever the
    // folders. Comparing as unsigned char places bytes from 0x80 on after ASCII, also where char
    // is signed.
    std::sort(unheld.begin(), unheld.end(), [](const UnheldPicture &a, const UnheldPicture &b) {
        return static_cast<unsigned char>(a.character) < static_cast<unsigned char>(b.character);
    });
    return unheld;
}

// What the report says of them, once: which characters, why, and how to get a whole
// folder onto a web server all the same.
QStringList unheldLines(const std::vector<UnheldPicture> &unheld, const QString &ordner,
                        PictureFormat format)
{
    QStringList taken;
    QStringList forbidden;
    for (const UnheldPicture &picture : unheld) {
        // The character is a byte of the program's code page and is converted as such, while
        // takenBy comes from the folder's listing and is read as UTF-8.
        const QString unicode = codepage::toUnicode(std::string_view(&picture.character, 1));
        const QString name = codepage::toUnicode(pictureFileName(picture.character, format));
        if (picture.reason == UnheldPicture::Reason::caseTaken) {
            taken += QStringLiteral("%1: „%2“ wäre dort „%3“")
                         .arg(characterName(unicode, 0), name,
                              QString::fromUtf8(picture.takenBy.data(),
                                                qsizetype(picture.takenBy.size())));
        } else {
            forbidden += QStringLiteral("%1: „%2“").arg(characterName(unicode, 0), name);
        }
    }
    QStringList lines;
    if (!taken.isEmpty()) {
        lines += QStringLiteral("Das Dateisystem von „%1“ unterscheidet Groß- und Kleinschreibung "
                                "nicht: %2 kann der Ordner darum nicht halten, %3. %4: %5.")
                     .arg(ordner,
                          taken.size() == 1 ? QStringLiteral("1 Zeichen")
                                            : QStringLiteral("%1 Zeichen").arg(taken.size()),
                          taken.size() == 1 ? QStringLiteral("sein Bild überschriebe ein anderes")
                                            : QStringLiteral("ihre Bilder überschrieben andere"),
                          taken.size() == 1 ? QStringLiteral("Es fehlt darin")
                                            : QStringLiteral("Sie fehlen darin"),
                          taken.join(QStringLiteral("; ")));
    }
    if (!forbidden.isEmpty()) {
        lines += QStringLiteral("Das Dateisystem von „%1“ verbietet die Namen der Bilder von %2 "
                                "Zeichen; %3 im Ordner: %4.")
                     .arg(ordner)
                     .arg(forbidden.size())
                     .arg(forbidden.size() == 1 ? QStringLiteral("es fehlt")
                                                : QStringLiteral("sie fehlen"),
                          forbidden.join(QStringLiteral("; ")));
    }
    lines += QStringLiteral("Alle anderen Zeichen sind gegossen, und die Satzdaten nennen die "
                            "fehlenden. ") +
             wholeFolderAdvice(ordner);
    return lines;
}

// Before anything is cast: an archive that is there stays unless it is to be replaced,
// and one that could not be written is told now, not after the cast.
void checkArchivePlace(const Settings &settings)
{
    const platform::EntryKind there = platform::entryKind(settings.zip->toStdString());
    if (there != platform::EntryKind::none && !settings.ueberschreiben) {
        throw Failure{exitBadCall,
                      QStringLiteral("%1: „%2“ gibt es schon; --ueberschreiben ersetzt es.\n")
                          .arg(program, *settings.zip)};
    }
    const QString folder = QFileInfo(*settings.zip).path();
    if (there == platform::EntryKind::folder ||
        platform::entryKind(folder.toStdString(), true) != platform::EntryKind::folder) {
        throw Failure{exitReadWriteError,
                      QStringLiteral("%1: „%2“ lässt sich nicht schreiben: %3.\n")
                          .arg(program, *settings.zip,
                               there == platform::EntryKind::folder
                                   ? QStringLiteral("es ist ein Ordner")
                                   : QStringLiteral("den Ordner „%1“ gibt es nicht").arg(folder))};
    }
}

// Works in stages whose order matters: open the folders, choose the characters, drop those no
// folder can hold, compare what is already there, and only then write. The characters then pass
// through two loops, the first of which only reads, so that a refusal comes before the first
// picture is replaced.
ExitStatus castFolder(const Settings &settings, const NameProbe &probe)
{
    if (settings.zip)
        checkArchivePlace(settings);
    // Without --zeichen the whole castable set is asked for. Later code tests settings.zeichen
    // again, since a missing character weighs more when it was named.
    const std::string asked = settings.zeichen
                                  ? charactersOf(*settings.zeichen, QStringLiteral("--zeichen"))
                                  : castableCharacters();
    const Typeface font(settings.schrift, settings.stil, settings.groesse);
    // Declared before the folders, which keep a pointer to it, so that it is destroyed after them.
    ZipArchive archive;
    // Without --versatz there is a single step. A null archive puts the folders on disk.
    const DensityFolders folders(settings.ordner, settings.dichten,
                                 settings.versatz ? offsetSteps : 1,
                                 settings.zip ? &archive : nullptr);
    // Every picture the font can give fits the same height, so that pictures cast in
    // separate runs into one folder still line up.
    const Typecaster caster(font, codepage::toUnicode(castableCharacters() + asked));
    const Colours colours{settings.farbe, settings.hintergrund, settings.seitenfarbe};
    const Kerning kerning(font.file(), font.faceIndex(), settings.groesse);
    const PictureFormat format = settings.png ? PictureFormat::png : PictureFormat::gif;
    MetricsRecord metrics(caster, kerning, settings.groesse, castRecordOf(settings, font), format);
    // Every folder is made known to the record before otherCast and standing are asked about them.
    for (const auto &[step, density] : folders.all())
        metrics.addFolder(density, folders.at(density, step), step);
    if (const QString other = metrics.otherCast(); !other.isEmpty() && !settings.ueberschreiben)
        throw Failure{exitBadCall, QStringLiteral("%1: %2\n").arg(program, other)};
    const std::string chosen = charactersToCast(asked, folders, metrics, settings.ueberschreiben);
    // What no address can load is left out on every file system, before any name rule.
    const auto loadable = [&](char character) {
        const WebPictureNote note = webPictureNote(character);
        // Asked for by name, "#" and "\\" are cast: percent-encoded addresses reach them.
        const bool onlyEncoded = settings.zeichen && (character == '#' || character == '\\');
        return note.trouble != WebPictureTrouble::neverLoads || onlyEncoded;
    };
    std::string named;
    std::copy_if(chosen.begin(), chosen.end(), std::back_inserter(named), loadable);
    const std::vector<UnheldPicture> unheld = unheldIn(folders, named, format, probe);
    std::string characters;
    // Starts from chosen and not from named, so characters that no address can load stay in the
    // list. The casting loop then reports each of them with its reason.
    for (const char character : chosen) {
        if (std::none_of(unheld.begin(), unheld.end(), [character](const UnheldPicture &picture) {
                return picture.character == character;
            }))
            characters += character;
    }

    // The total counts characters, not pictures, and includes those the loop will leave out.
    Report report(qsizetype(characters.size()));
    int removed = 0;
    for (const auto &[step, density] : folders.all())
        removed += folders.at(density, step).leftoversRemoved();
    if (removed > 0)
        report.line(leftoversLine(removed));
    Counts counts;
    if (!unheld.empty()) {
        for (const QString &line : unheldLines(unheld, settings.ordner, format))
            report.line(line);
        for (const UnheldPicture &picture : unheld) {
            // The metrics learn of every unheld picture, but leftOut counts only characters that
            // were asked for, not those added because a folder had their picture.
            metrics.unheld(picture);
            counts.leftOut += asked.find(picture.character) != std::string::npos ? 1 : 0;
        }
    }

    const auto castable = [&](char character, const QString &unicode) {
        return loadable(character) && font.casts(unicode.front());
    };
    // Casts and encodes afresh at each call, keeping nothing. The division is done in qreal, since
    // in integers every step below offsetSteps would give an offset of 0.
    const auto pictureOf = [&](QChar character, int density, int step) {
        const Coverage coverage = caster.cast(character, density, qreal(step) / offsetSteps);
        return settings.png ? encodePng(coverage, colours) : encodeGif(coverage, colours);
    };
    // A picture of a folder that does not say what it was cast from is kept only as the
    // very picture this cast makes; before anything is written, every one is compared.
    std::map<std::tuple<char, int, int>, bool> sameAsCast;
    QStringList foreign;
    for (const char character : characters) {
        const QString unicode = codepage::toUnicode(std::string_view(&character, 1));
        const QString fileName = codepage::toUnicode(pictureFileName(character));
        for (const auto &[step, density] : folders.all()) {
            const PictureFolder &target = folders.at(density, step);
            if (metrics.standing(density, step) == MetricsRecord::Standing::ours ||
                settings.ueberschreiben || !target.holds(fileName))
                continue;
            // castable comes first so that no picture is rendered for a character the font lacks;
            // such a character counts as different.
            const bool same =
                castable(character, unicode) &&
                target.holdsExactly(fileName, pictureOf(unicode.front(), density, step));
            sameAsCast[{character, density, step}] = same;
            // A difference stops the cast only where the folder's standing is unproven. Elsewhere
            // the false entry alone remains, and the casting loop replaces the picture because of
            // it.
            if (!same && metrics.standing(density, step) == MetricsRecord::Standing::unproven)
                foreign += target.pathOf(fileName);
        }
    }
    if (!foreign.isEmpty()) {
        throw Failure{
            exitBadCall,
            QStringLiteral("%1: %2 %3 in „%4“ (%5) stamm%6 nicht aus diesem Guss, und die "
                           "Satzdaten sagen nicht, woraus: sie beschriebe keine Satzdaten dieses "
                           "Gusses. Gießen Sie in einen anderen Ordner, oder gießen Sie mit "
                           "--ueberschreiben neu.\n")
                .arg(program)
                .arg(foreign.size())
                .arg(foreign.size() == 1 ? QStringLiteral("Bild") : QStringLiteral("Bilder"),
                     settings.ordner,
                     foreign.size() > 3
                         ? QStringLiteral("„%1“ …").arg(
                               foreign.mid(0, 3).join(QStringLiteral("“, „")))
                         : QStringLiteral("„%1“").arg(foreign.join(QStringLiteral("“, „"))),
                     foreign.size() == 1 ? QStringLiteral("t") : QStringLiteral("en"))};
    }
    // Set at the first picture that is about to be written, so that metrics.begin runs at most
    // once and not at all when every picture is kept.
    bool begun = false;
    qsizetype done = 0;
    for (const char character : characters) {
        const QString unicode = codepage::toUnicode(std::string_view(&character, 1));
        const QString name = characterName(unicode, 0);
        const QString fileName = codepage::toUnicode(pictureFileName(character, format));
        report.progress(++done, name);

        const WebPictureNote note = webPictureNote(character);
        // Asked for by name, "#" and "\\" are cast: percent-encoded addresses reach them.
        const bool onlyEncoded = settings.zeichen && (character == '#' || character == '\\');
        // charactersToCast may have added characters nobody asked for. They are reported like the
        // others when left out, but do not raise leftOut and so cannot spoil the exit status by
        // it.
        const bool wasAsked = asked.find(character) != std::string::npos;
        if (note.trouble == WebPictureTrouble::neverLoads && !onlyEncoded) {
            report.line(QStringLiteral("%1 ausgelassen: %2.")
                            .arg(name, QString::fromUtf8(note.reason.data(),
                                                         qsizetype(note.reason.size()))));
            counts.leftOut += wasAsked ? 1 : 0;
            continue;
        }
        // The font's reason is looked at only after the address check, so a character with both
        // troubles is reported once, with the first.
        if (const QString lack = font.whyLeftOut(unicode.front()); !lack.isEmpty()) {
            report.line(QStringLiteral("%1 ausgelassen: %2.").arg(name, lack));
            counts.leftOut += wasAsked ? 1 : 0;
            continue;
        }
        const QString blank = font.whyBlank(unicode.front());
        for (const auto &[step, density] : folders.all()) {
            const PictureFolder &target = folders.at(density, step);
            const QString path = target.pathOf(fileName);
            const QString keptLine =
                QStringLiteral("%1 behalten: „%2“ gibt es schon (--ueberschreiben ersetzt es).")
                    .arg(name, path);
            const auto compared = sameAsCast.find({character, density, step});
            // Without --ueberschreiben a picture is replaced only if the comparison found it
            // different. In folders of unproven standing such a picture has already ended the cast
            // above.
            const bool replace =
                settings.ueberschreiben || (compared != sameAsCast.end() && !compared->second);
            if (!replace && target.holds(fileName)) {
                report.line(keptLine);
                metrics.kept(character, density, step);
                ++counts.kept;
                continue;
            }
            // The picture is made before metrics.begin, so a failure while encoding the first one
            // leaves the metrics not yet begun.
            const QByteArray picture = pictureOf(unicode.front(), density, step);
            if (!begun)
                metrics.begin();
            begun = true;
            // holds was asked a moment ago, but another program may have made the file since.
            // Without leave to replace, write then returns kept, and the picture is reported and
            // recorded like one found from the start.
            if (target.write(fileName, picture, replace) == PictureFolder::Outcome::kept) {
                report.line(keptLine);
                metrics.kept(character, density, step);
                ++counts.kept;
                continue;
            }
            metrics.cast(character, density, step);
            ++counts.cast;
            // Warnings concern the character and not one folder's picture, so they are given at
            // the folder of density 1 and step 0 only. If the picture there was kept, this point
            // is not reached and no warning is given.
            if (density != 1 || step != 0)
                continue;
            // One warning per character at most, in this order: reachable only by encoded
            // addresses, refused by strict servers, blank. A blank picture with an address trouble
            // is reported for the address.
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
    // Comes before writeArchive, which takes the archive's bytes as they stand at that moment.
    metrics.write();
    // Tests chosen and not characters, so that a cast whose every character was unheld counts as
    // empty too. Kept pictures count as present, so a run that finds everything in place is not an
    // empty one.
    const bool nothingCast = !chosen.empty() && counts.cast == 0 && counts.kept == 0;
    if (nothingCast)
        report.line(QStringLiteral("Kein Bild gegossen: jedes Zeichen wurde ausgelassen."));
    // An archive without a picture would be no folder to upload.
    const bool archived = settings.zip && !nothingCast;
    if (archived)
        writeArchive(archive, *settings.zip, settings.ueberschreiben);
    // Written after the archive, so that no summary appears when writing the archive throws.
    report.line(summary(counts, settings.zip.value_or(settings.ordner)));
    if (archived) {
        report.line(QStringLiteral("Laden Sie „%1“ auf den Webserver und entpacken Sie es dort "
                                   "mit „unzip %2“: Das gibt den Ordner „%3“.")
                        .arg(QFileInfo(*settings.zip).fileName(),
                             shellWord(QFileInfo(*settings.zip).fileName()), settings.ordner));
    }
    // A lost report outranks the other outcomes: even a complete cast then ends as a read or write
    // error.
    if (report.lost())
        return exitReadWriteError;
    // A text asked for these characters; its line would miss their pictures. A folder
    // without any picture is of no use to any line, and one that cannot hold every
    // picture of the cast is no whole folder.
    return (settings.zeichen && counts.leftOut > 0) || nothingCast || !unheld.empty()
               ? exitPicturesMissing
               : exitDone;
}

// errno is read for the message when the write has failed, so no call that could change it belongs
// between the two.
void writeOut(const QString &text)
{
    if (!writeToStandardOutput(text)) {
        throw Failure{exitReadWriteError,
                      QStringLiteral("%1: Die Ausgabe lässt sich nicht schreiben: %2.\n")
                          .arg(program, systemErrorText(errno))};
    }
}

} // namespace

// Supplies the probe that tries the real file system. The other overload takes any probe, so a
// caller can set the name rules itself.
ExitStatus run(const Settings &settings)
{
    return run(settings, [](const PictureFolder &folder) { return folder.probeNameRules(); });
}

ExitStatus run(const Settings &settings, const NameProbe &probe)
{
    switch (settings.request) {
    case Settings::Request::Help:
        writeOut(helpText());
        return exitDone;
    case Settings::Request::Version:
        writeOut(versionText());
        return exitDone;
    case Settings::Request::Cast:
        return castFolder(settings, probe);
    }
    // Reached only if request holds none of the three values above.
    return exitDone;
}
