// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The check of a character folder: which pictures do the texts need that it lacks?

#include "composer/setzen.h"
#include "typemetrics/foldernames.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a check asked for and found, for its closing line.
struct CheckTally
{
    int asked = 0;      // pictures looked up or asked for, each once per folder
    int found = 0;      // of those, the ones the folder holds or the server hands out as a GIF
    int neverShown = 0; // characters whose pictures no browser loads
    int warnings = 0;   // characters with a warning
    bool folderNeverShown = false; // the folder's name keeps a browser from every picture

    CheckTally &operator+=(const CheckTally &other);
};

// The check's closing line: what it asked for and found, and what failed.
QString checkSummary(const CheckTally &tally);

// What a check says, once, of the characters (code page 1252) whose pictures the folder
// `ordner` cannot hold by their names: which they are, and how a whole folder reaches a
// web server all the same.
QString unheldSummary(const QString &ordner, const std::string &characters);

// The characters whose trouble a run's checks have named: shared by the checks of the
// folders --satz asks, so that each character's line comes once, from whichever folder
// first needs it.
using NamedTrouble = std::shared_ptr<std::array<bool, 256>>;
NamedTrouble noTroubleNamed();

// A web address, or any address with a scheme, is no folder of this machine.
bool isWebAddress(QStringView folder);

// The names in a folder, as far as its listing tells: no entry is opened, and only a link
// is followed, to see whether it leads to a file. Folders inside it hold no picture and do
// not count.
class FolderListing
{
public:
    // Throws a Failure when the folder cannot be listed.
    explicit FolderListing(const QString &folder);

    // Whether the folder holds a file of that name, or a link to one.
    bool contains(const QString &name) const;
    // For a name the folder holds as something no browser loads (a pipe, a device, a link
    // to nothing or to no file): what it is, in German UTF-8.
    std::optional<std::string_view> whyUnloadable(const QString &name) const;
    // The names that differ from `name` in letter case only, sorted.
    QStringList caseVariants(const QString &name) const;
    // Whether the folder's file system finds `name`, which its listing holds in other
    // letter case only: then it ignores case, and cannot hold both pictures.
    bool findsInOtherCase(const QString &name) const;

private:
    std::string_view nameAt(std::uint32_t offset) const;

    std::string m_folder;

    // The names as the listing gives them, as bytes, each ended by a NUL, and an open hash
    // of where each starts (0 for a free slot, else the offset plus one). A folder of
    // pictures can hold a great many names; neither decoded nor folded, nor held in nodes
    // of their own, they cost little more than the listing itself.
    std::string m_bytes;
    std::vector<std::uint32_t> m_slots;
    // The names again with letter case folded, made at the first question about letter
    // case, which only a missing picture raises; beside each, where its name starts.
    mutable std::vector<std::pair<std::string, std::uint32_t>> m_foldedNames;
    mutable bool m_foldedCaseReady = false;
    std::vector<std::pair<std::string, std::string_view>> m_unloadable;
};

// What a folder's metrics record of the pictures its file system cannot hold by their
// names, by character; nothing where it has no metrics.
using UnheldRecord = std::array<std::optional<UnheldPicture::Reason>, 256>;
UnheldRecord recordedUnheld(const std::string &metricsFile);

class PictureCheck
{
public:
    // `folder` is in code page 1252, as in the composed lines; `encoded`: the lines'
    // addresses are percent-encoded; `format`: what the folder's pictures are. A
    // character whose picture no browser loads, or strict servers refuse, gets its line
    // where `named` does not have it yet.
    PictureCheck(const FolderListing &listing, std::string folder, bool encoded = false,
                 PictureFormat format = PictureFormat::gif, NamedTrouble named = noTroubleNamed(),
                 const UnheldRecord &unheld = {});

    // The report lines for the pictures of `text` that the folder lacks and that no
    // earlier text needed: the path as the HTML line has it, and a note when the folder
    // holds the name in other letter case, or cannot hold it at all; and the lines of
    // characters whose pictures no browser loads, or strict servers refuse.
    QStringList missingPictures(std::string_view text);

    // The characters whose pictures the folder lacks as its file system cannot hold
    // their names, by the metrics' record or as it ignores case, in code page 1252.
    const std::string &unheld() const { return m_unheldFound; }

    // Pictures missing, or characters that can never show.
    bool anyMissing() const { return m_anyMissing; }
    const CheckTally &tally() const { return m_tally; }

private:
    const FolderListing &m_listing;
    std::string m_folder;
    bool m_encoded;
    PictureFormat m_format;
    NamedTrouble m_named;
    UnheldRecord m_unheld;
    std::string m_unheldFound;
    CheckTally m_tally;
    std::array<bool, 256> m_checked{};
    bool m_anyMissing = false;
};
