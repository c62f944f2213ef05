// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/foldercheck.h"

#include "cli/picturetrouble.h"
#include "cli/programname.h"
#include "clibase/arguments.h"
#include "clibase/failure.h"
#include "clibase/wholefolder.h"
#include "codepage/codepage.h"
#include "composer/setzen.h"
#include "platform/platform.h"
#include "typemetrics/folderlayout.h"
#include "typemetrics/satzdaten.h"

#include <QRegularExpression>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <limits>
#include <new>
#include <optional>

namespace {

// Only builds the failure; the throw is left to the caller.
Failure folderFailure(const QString &problem)
{
    return {exitBadCall, QStringLiteral("%1: %2\n").arg(QString::fromLatin1(programName), problem)};
}

// `error` is the errno value that platform::listFolder returned; the two cases a wrong argument
// usually causes get a sentence of their own, the others the system's text.
QString listingProblem(const QString &folder, int error)
{
    switch (error) {
    case ENOENT:
        return QStringLiteral("Den Ordner „%1“ gibt es nicht.").arg(folder);
    case ENOTDIR:
        return QStringLiteral("„%1“ ist kein Ordner.").arg(folder);
    default:
        return QStringLiteral("Der Ordner „%1“ lässt sich nicht lesen: %2.")
            .arg(folder, systemErrorText(error));
    }
}

// Why a browser (or a web server for it) cannot load the entry as a picture: it is no file,
// or a link to none.
std::optional<std::string_view> unloadable(platform::ListedKind kind)
{
    // An empty result means that nothing speaks against loading the entry. A new ListedKind needs
    // a case here, or it falls through to the end and counts as a loadable file.
    switch (kind) {
    case platform::ListedKind::file:
    case platform::ListedKind::folder:
        return std::nullopt;
    case platform::ListedKind::pipe:
        return "eine benannte Pipe, keine Datei";
    case platform::ListedKind::device:
        return "ein Gerät, keine Datei";
    case platform::ListedKind::socket:
        return "ein Socket, keine Datei";
    case platform::ListedKind::linkToNothing:
        return "eine Verknüpfung ins Leere";
    case platform::ListedKind::linkToFolder:
        return "eine Verknüpfung auf einen Ordner";
    case platform::ListedKind::linkToPipe:
        return "eine Verknüpfung auf eine benannte Pipe";
    case platform::ListedKind::linkToOther:
        return "eine Verknüpfung auf ein Gerät";
    }
    return std::nullopt;
}

} // namespace

bool isWebAddress(QStringView folder)
{
    static const QRegularExpression address(QStringLiteral(R"(^(?:[A-Za-z][A-Za-z0-9+.-]+:|//))"));
    return address.match(folder.toString()).hasMatch();
}

// Reads the folder once and sorts its entries: folders are dropped, entries no browser loads go to
// m_unloadable, and the names of the rest go to m_bytes, which is then indexed for contains().
FolderListing::FolderListing(const QString &folder) : m_folder(folder.toStdString())
{
    std::size_t count = 0;
    const int error = platform::listFolder(
        folder.toStdString(), [this, &count](std::string_view name, platform::ListedKind kind) {
            // Folders inside hold no picture of the line.
            if (kind == platform::ListedKind::folder)
                return;
            if (const std::optional<std::string_view> why = unloadable(kind)) {
                // The name is copied, but the reason is only a view: unloadable() must go on
                // returning string literals, which outlive the listing.
                m_unloadable.emplace_back(name, *why);
                return;
            }
            m_bytes += name;
            m_bytes += '\0';
            ++count;
        });
    if (error != 0)
        throw folderFailure(listingProblem(folder, error));
    // A slot holds an offset plus one in 32 bits; below this limit even the last name's offset
    // plus one fits.
    if (m_bytes.size() >= std::numeric_limits<std::uint32_t>::max())
        throw std::bad_alloc();

    // Indexed once the bytes have stopped moving; at most half full, so probes stay short.
    m_slots.assign(std::bit_ceil(2 * count + 2), 0);
    // The slot count is a power of two, so the mask stands in for a modulo: 3 names give
    // bit_ceil(8) = 8 slots and the mask 7. An empty folder still gets 2 slots, so that a search
    // has a free one to end at.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = 0; at < m_bytes.size();) {
        const std::string_view name(m_bytes.data() + at);
        std::size_t slot = std::hash<std::string_view>()(name) & mask;
        // A taken slot sends the name on to the next, past the end back to the first. This ends
        // because at least half the slots are free.
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask;
        // With "a.gif" and "b.gif" the names start at 0 and 6 and are stored as 1 and 7, which
        // keeps 0 for a free slot.
        m_slots[slot] = std::uint32_t(at + 1);
        at += name.size() + 1;
    }
}

// The view ends at the name's NUL. `offset` must be the start of a name, without the one that the
// slots add.
std::string_view FolderListing::nameAt(std::uint32_t offset) const
{
    return std::string_view(m_bytes.data() + offset);
}

// Follows the same hash, mask and step as the constructor; a change to one must be made to the
// other. No name is ever removed, so the first free slot proves that the name is absent. Names are
// compared byte for byte, letter case included.
bool FolderListing::contains(const QString &name) const
{
    const QByteArray bytes = name.toUtf8();
    const std::string_view wanted(bytes.constData(), std::size_t(bytes.size()));
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = std::hash<std::string_view>()(wanted) & mask; m_slots[slot] != 0;
         slot = (slot + 1) & mask) {
        if (nameAt(m_slots[slot] - 1) == wanted)
            return true;
    }
    return false;
}

namespace {

// The name in letter case folded, as bytes; ASCII names, the usual ones, without decoding.
std::string foldedCase(std::string_view name)
{
    // The cast matters where char is signed: there a byte such as 0xC4 is negative and would pass
    // for ASCII.
    if (std::all_of(name.begin(), name.end(),
                    [](char byte) { return static_cast<unsigned char>(byte) < 0x80; })) {
        std::string folded(name);
        for (char &byte : folded) {
            if (byte >= 'A' && byte <= 'Z')
                byte = char(byte - 'A' + 'a');
        }
        return folded;
    }
    return QString::fromUtf8(QByteArray(name.data(), qsizetype(name.size())))
        .toCaseFolded()
        .toStdString();
}

} // namespace

// contains() is false for these names, as they were kept out of m_bytes; missingPictures asks here
// next to tell such an entry from a missing one.
std::optional<std::string_view> FolderListing::whyUnloadable(const QString &name) const
{
    const QByteArray bytes = name.toUtf8();
    for (const auto &[entry, why] : m_unloadable) {
        if (entry == std::string_view(bytes.constData(), std::size_t(bytes.size())))
            return why;
    }
    return std::nullopt;
}

QStringList FolderListing::caseVariants(const QString &name) const
{
    // A flag rather than a test for an empty list, so that a folder without names is not gone
    // through again. This const method fills mutable members, so two threads must not ask one
    // listing at the same time.
    if (!m_foldedCaseReady) {
        m_foldedCaseReady = true;
        for (std::size_t at = 0; at < m_bytes.size();) {
            const std::string_view entry = nameAt(std::uint32_t(at));
            // The offset leads back to the name as the folder spells it, which is what the report
            // shows.
            m_foldedNames.emplace_back(foldedCase(entry), std::uint32_t(at));
            at += entry.size() + 1;
        }
    }
    const QByteArray bytes = name.toUtf8();
    const std::string wanted =
        foldedCase(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    // A plain scan: only a missing picture asks, once, and the folded names lie close.
    QStringList variants;
    for (const auto &[folded, at] : m_foldedNames) {
        if (folded == wanted) {
            const std::string_view entry = nameAt(at);
            variants += QString::fromUtf8(QByteArray(entry.data(), qsizetype(entry.size())));
        }
    }
    // The name itself folds to the same letters but is no variant of itself. Sorting makes the
    // report independent of the order in which the system lists the entries.
    variants.removeAll(name);
    variants.sort();
    return variants;
}

// Asks the file system itself, not the listing. A yes points to ignored letter case only if the
// listing lacks the exact name and holds a variant, so the caller has to check both first.
bool FolderListing::findsInOtherCase(const QString &name) const
{
    return platform::entryKind(m_folder + '/' + name.toStdString()) != platform::EntryKind::none;
}

UnheldRecord recordedUnheld(const std::string &metricsFile)
{
    // Starts with all 256 entries empty, and stays so when the metrics cannot be read.
    UnheldRecord record{};
    // Only what the record adds to the check: one that cannot be read tells nothing here.
    const MetricsFileReading reading = readMetricsFile(metricsFile);
    if (reading.metrics) {
        // The counter is an int because an unsigned char would never reach 256. The record is
        // indexed by the unsigned byte value, and missingPictures must look it up in the same way.
        for (int byte = 0; byte < 256; ++byte)
            record[std::size_t(byte)] = reading.metrics->unheld(char(byte));
    }
    return record;
}

QString unheldSummary(const QString &ordner, const std::string &characters)
{
    QStringList names;
    const QString unicode = codepage::toUnicode(characters);
    // Each character of code page 1252 is a single UTF-16 unit, so this names one character per
    // step and names.size() is their number.
    for (qsizetype i = 0; i < unicode.size(); ++i)
        names += characterName(unicode, i);
    return QStringLiteral("%1: „%2“ hält die Bilder von %3 Zeichen nicht, deren Namen sein "
                          "Dateisystem nicht von anderen unterscheidet oder verbietet: %4. ")
               .arg(QString::fromLatin1(programName),
                    visibleText(ordner.isEmpty() ? QStringLiteral(".") : ordner))
               .arg(names.size())
               .arg(names.join(QStringLiteral(", "))) +
           wholeFolderAdvice(ordner) + u'\n';
}

// The counts add up, while the flag stays set once any folder has set it. A picture asked for in
// two folders counts twice in `asked`.
CheckTally &CheckTally::operator+=(const CheckTally &other)
{
    asked += other.asked;
    found += other.found;
    neverShown += other.neverShown;
    warnings += other.warnings;
    folderNeverShown = folderNeverShown || other.folderNeverShown;
    return *this;
}

QString checkSummary(const CheckTally &tally)
{
    QString line = QStringLiteral("%1: %2 %3 gefragt, %4 gefunden")
                       .arg(QString::fromLatin1(programName))
                       .arg(tally.asked)
                       .arg(tally.asked == 1 ? QStringLiteral("Bild") : QStringLiteral("Bilder"))
                       .arg(tally.found);
    // The number not found is not tallied but derived: 12 asked and 10 found give 2. Characters no
    // browser can show are not among them, as missingPictures skips those before it counts.
    if (tally.found < tally.asked)
        line += QStringLiteral(", %1 nicht gefunden").arg(tally.asked - tally.found);
    if (tally.neverShown > 0)
        line += QStringLiteral("; %1 Zeichen kann kein Browser zeigen").arg(tally.neverShown);
    if (tally.folderNeverShown)
        line += QStringLiteral("; wegen des Ordnernamens lädt ein Browser keines davon");
    if (tally.warnings > 0) {
        line += tally.warnings == 1 ? QStringLiteral("; 1 Warnung")
                                    : QStringLiteral("; %1 Warnungen").arg(tally.warnings);
    }
    return line + QStringLiteral(".\n");
}

NamedTrouble noTroubleNamed()
{
    // make_shared value-initialises the array, so every character starts as not yet named.
    return std::make_shared<std::array<bool, 256>>();
}

// The listing is held by reference and must outlive the check; the unheld record is copied.
// `named` is shared, so checks given the same one name each character's trouble once between them.
PictureCheck::PictureCheck(const FolderListing &listing, std::string folder, bool encoded,
                           PictureFormat format, NamedTrouble named, const UnheldRecord &unheld)
    : m_listing(listing), m_folder(std::move(folder)), m_encoded(encoded), m_format(format),
      m_named(std::move(named)), m_unheld(unheld)
{
}

// Takes each new character through its trouble, the lookup in the folder and, if that fails, the
// reason. m_checked lasts across calls: "Anna" looks up A, n and a, and a later "an" nothing more.
QStringList PictureCheck::missingPictures(std::string_view text)
{
    QStringList lines;
    for (const char character : text) {
        // The cast keeps the index within 0 to 255 where char is signed.
        bool &checked = m_checked[static_cast<unsigned char>(character)];
        if (checked)
            continue;
        checked = true;

        const QString trouble = pictureTroubleLine(character, m_encoded);
        if (!trouble.isEmpty()) {
            const bool neverLoads =
                webPictureNote(character, m_encoded).trouble == WebPictureTrouble::neverLoads;
            // m_checked belongs to this folder, m_named to the whole run. A second folder
            // therefore neither repeats the line nor counts the trouble again, and the sum of the
            // tallies has each such character once.
            bool &named = (*m_named)[static_cast<unsigned char>(character)];
            if (!named) {
                named = true;
                lines += trouble;
                ++(neverLoads ? m_tally.neverShown : m_tally.warnings);
            }
            // Whether the folder holds such a picture does not matter then.
            if (neverLoads) {
                // Set even if another check has already named the character, so that this folder's
                // result does not depend on the order of the checks. A character with a mere
                // warning goes on to the lookup.
                m_anyMissing = true;
                continue;
            }
        }

        ++m_tally.asked;
        const QString name = codepage::toUnicode(pictureFileName(character, m_format));
        if (m_listing.contains(name)) {
            ++m_tally.found;
            continue;
        }
        m_anyMissing = true;

        // Shown whole, as a script reads it: only its control characters made visible.
        QString line = visibleText(
            codepage::toUnicode(inFormat(m_encoded ? encodedPicturePath(m_folder, character)
                                                   : picturePath(m_folder, character),
                                         m_format)),
            std::numeric_limits<qsizetype>::max());
        // Must come before the question about letter case: an entry of this very name, such as a
        // pipe, could make findsInOtherCase say yes on a file system that does tell letter case
        // apart.
        if (const std::optional<std::string_view> why = m_listing.whyUnloadable(name)) {
            lines += line + QStringLiteral("\tlädt kein Browser: ") +
                     QString::fromUtf8(why->data(), qsizetype(why->size()));
            continue;
        }
        // A case-blind desktop finds such a picture, a web server does not; on a file
        // system that ignores case, the folder cannot hold both.
        const QStringList variants = m_listing.caseVariants(name);
        const std::optional<UnheldPicture::Reason> &recorded =
            m_unheld[static_cast<unsigned char>(character)];
        // What the file system shows now goes before what the metrics recorded. If "a.gif" is
        // wanted and only "A.gif" listed, a file system that finds "a.gif" all the same cannot
        // hold both; one that does not find it gets the plain note on letter case further down,
        // unless the record gives a reason.
        if (!variants.isEmpty() && m_listing.findsInOtherCase(name)) {
            line += QStringLiteral("\tkann dieser Ordner nicht halten: sein Dateisystem nimmt es "
                                   "für „%1“ (Groß-/Kleinschreibung)")
                        .arg(variants.join(QStringLiteral("“, „")));
            // m_checked lets each character through once, so this string holds no duplicates and
            // unheldSummary can count it as it is.
            m_unheldFound += character;
        } else if (recorded) {
            line += *recorded == UnheldPicture::Reason::forbiddenName
                        ? QStringLiteral("\tließ der Guss aus: das Dateisystem des Ordners "
                                         "verbietet den Namen")
                        : QStringLiteral("\tließ der Guss aus: das Dateisystem des Ordners nahm "
                                         "es für einen Namen in anderer Groß-/Kleinschreibung");
            m_unheldFound += character;
        } else if (!variants.isEmpty()) {
            line += QStringLiteral("\tim Ordner nur als „%1“ (andere Groß-/Kleinschreibung)")
                        .arg(variants.join(QStringLiteral("“, „")));
        }
        // With no variant and no record the line is the bare path: the picture is simply missing.
        lines += line;
    }
    return lines;
}
