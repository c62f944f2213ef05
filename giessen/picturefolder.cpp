// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/picturefolder.h"

#include "clibase/failure.h"
#include "giessen/leftovers.h"
#include "giessen/programname.h"
#include "giessen/ziparchive.h"
#include "platform/platform.h"

namespace {

// Gives a cast one way to look for and write its files, whether they go into a folder on disk or
// into a ZIP archive. For a folder, the constructor makes it, takes a lock on it and removes what
// an earlier run left behind, in that order, before any picture is written. Writing then goes
// through a temporary file, and a failure is thrown with the system's reason. With an archive
// there is neither folder nor lock, so the methods that would touch the disk look at m_archive
// first.
Failure cannotWrite(const QString &what, int error)
{
    return {exitReadWriteError,
            QStringLiteral("%1: „%2“ lässt sich nicht schreiben: %3.\n")
                .arg(QString::fromLatin1(programName), what, systemErrorText(error))};
}

} // namespace

// A folder that has to lie within the character folder goes through makeWithin, which refuses
// symbolic links; any other path is made with makeFolders.
PictureFolder::PictureFolder(const QString &path, Place place) : m_path(path)
{
    if (place == Place::within) {
        makeWithin();
    } else {
        if (const int error = platform::makeFolders(path.toStdString()); error != 0) {
            throw Failure{exitReadWriteError,
                          QStringLiteral("%1: Der Ordner „%2“ lässt sich nicht anlegen: %3.\n")
                              .arg(QString::fromLatin1(programName), path, systemErrorText(error))};
        }
    }
    platform::removeTemporaryOnSignals();
    holdAndClear();
}

// Nothing is made or locked here and m_lock stays empty. The archive is held by its address and
// must outlive this object.
PictureFolder::PictureFolder(const QString &path, ZipArchive &archive)
    : m_path(path), m_archive(&archive)
{
}

PictureFolder::~PictureFolder() = default;

// Finds the rules by trying them: it writes a file in mixed case, looks for it in small letters,
// then tries a name that Windows forbids. An archive gets the default rules without a probe.
NameRules PictureFolder::probeNameRules() const
{
    if (m_archive != nullptr)
        return {};
    // Windows' rules hold there, whatever the probe finds; what a folder marked case
    // sensitive holds, the probe shows.
    const bool windows = platform::windowsNames();
    NameRules rules{windows, windows};
    // Without the lock nothing is written, and the platform's own rules are the answer.
    if (!m_lock || m_lock->outcome() != platform::FolderLock::Outcome::held)
        return rules;
    const auto path = [this](std::string_view name) {
        return pathOf(QString::fromUtf8(name.data(), qsizetype(name.size()))).toStdString();
    };
    // Both probes share this temporary name, which has no forbidden character in it. So when the
    // second probe fails, that is due to its final name and not to the temporary one.
    const std::string pattern =
        pathOf(temporaryPattern(QString::fromLatin1(probeStem))).toStdString();
    const auto made = [&](std::string_view name) {
        return platform::writeThroughTemporary(path(name), pattern, {}, true).outcome ==
               platform::FileWriting::Outcome::written;
    };
    // A folder the probe cannot write takes no picture either; writing one says why.
    if (made(probeName)) {
        // Set either way, so the probe's finding replaces the platform's assumption: a case
        // sensitive folder on Windows ends with false here.
        rules.ignoresCase =
            platform::entryKind(path(probeNameOtherCase)) != platform::EntryKind::none;
        // On Windows the answer is settled and the forbidden name is not tried at all.
        rules.forbidsWindowsNames = windows || !made(forbiddenProbeName);
    }
    // Only after the lookup in small letters, which needs the probe file to be there still.
    removeProbes(*m_lock);
    return rules;
}

std::vector<std::string> PictureFolder::entryNames() const
{
    std::vector<std::string> names;
    if (m_archive != nullptr)
        return names;
    platform::listFolder(m_path.toStdString(),
                         [&names](std::string_view name, platform::ListedKind) {
                             if (name != "." && name != "..")
                                 names.emplace_back(name);
                         });
    return names;
}

// Looks before it makes: an existing folder is used as it is, and a link is refused even if it
// leads to a folder, since the pictures would then land outside the character folder. A file or
// anything else of that name is refused as well.
void PictureFolder::makeWithin()
{
    const QByteArray name = m_path.toUtf8();
    const auto refused = [this](const QString &what) {
        return Failure{exitReadWriteError,
                       QStringLiteral("%1: „%2“ %3; ruvo-giessen gießt nur in einen Ordner, der "
                                      "im Zeichenordner selbst liegt, und folgt keiner "
                                      "Verknüpfung.\n")
                           .arg(QString::fromLatin1(programName), m_path, what)};
    };
    switch (platform::entryKind(name.toStdString())) {
    case platform::EntryKind::none:
        break;
    case platform::EntryKind::link:
        throw refused(QStringLiteral("ist eine symbolische Verknüpfung"));
    case platform::EntryKind::folder:
        return;
    default:
        throw refused(QStringLiteral("ist kein Ordner"));
    }
    if (const int error = platform::makeFolder(name.toStdString()); error != 0) {
        throw Failure{exitReadWriteError,
                      QStringLiteral("%1: Der Ordner „%2“ lässt sich nicht anlegen: %3.\n")
                          .arg(QString::fromLatin1(programName), m_path, systemErrorText(error))};
    }
}

// The lock comes before the clearing, because the temporary files of a running cast look just like
// those of one that was killed; only the lock tells them apart. When the folder is unreadable,
// m_lock is set but not held, which is why probeNameRules checks its outcome too.
void PictureFolder::holdAndClear()
{
    m_lock = std::make_unique<platform::FolderLock>(m_path.toStdString());
    // Not readable: there is nothing to clear that could be seen.
    if (m_lock->outcome() == platform::FolderLock::Outcome::unreadable)
        return;
    // A second cast at the same time would mix its pictures and metrics with this one's.
    if (m_lock->outcome() == platform::FolderLock::Outcome::busy) {
        throw Failure{exitReadWriteError,
                      QStringLiteral("%1: In „%2“ gießt gerade ein anderer Lauf von "
                                     "ruvo-giessen; zwei Güsse zugleich gäben Bilder und "
                                     "Satzdaten, die nicht zueinander passen. Bitte gießen Sie, "
                                     "wenn er fertig ist.\n")
                          .arg(QString::fromLatin1(programName), m_path)};
    }
    // The count is of temporary files only; probe files are removed in the same call but not
    // counted.
    m_leftoversRemoved = removeLeftovers(*m_lock);
}

// Adds a slash only where none is: "a" and "a/" both give "a/b.gif" for "b.gif". An empty file
// name gives the folder with its slash at the end.
QString PictureFolder::pathIn(const QString &folder, const QString &fileName)
{
    // Not QDir::filePath, which takes a name that starts with ":" for a resource's path.
    return folder.endsWith(u'/') ? folder + fileName : folder + u'/' + fileName;
}

// An entry of any kind counts on disk, a folder or a link too, since it takes up the name all the
// same.
bool PictureFolder::holds(const QString &fileName) const
{
    if (m_archive != nullptr)
        return m_archive->holds(pathOf(fileName));
    return platform::entryKind(pathOf(fileName).toStdString()) != platform::EntryKind::none;
}

// False means "not shown to be the same": so it is for an archive, whose entries are not compared,
// and for a file that is missing or cannot be read.
bool PictureFolder::holdsExactly(const QString &fileName, const QByteArray &bytes) const
{
    if (m_archive != nullptr)
        return false;
    const platform::FileReading found =
        platform::readRegularFile(pathOf(fileName).toStdString(), std::size_t(bytes.size()));
    return found.outcome == platform::FileReading::Outcome::read &&
           QByteArrayView(found.bytes.data(), qsizetype(found.bytes.size())) == bytes;
}

// With `replace` false an existing file is left alone and `kept` is returned, which is no error;
// only a failed write on disk throws here.
PictureFolder::Outcome PictureFolder::write(const QString &fileName, const QByteArray &bytes,
                                            bool replace) const
{
    const QString target = pathOf(fileName);
    if (m_archive != nullptr) {
        // The archive is asked before anything is added, so a picture it holds already stays as it
        // is.
        if (!replace && m_archive->holds(target))
            return Outcome::kept;
        m_archive->add(target, bytes);
        return Outcome::written;
    }
    // The temporary file lies in the same folder as its target and bears its name: "a.gif" goes
    // through ".a.gif.ruvo-giessen-" and six random characters. removeLeftovers knows it by that
    // form if the run is killed before the file is in place.
    const platform::FileWriting writing = platform::writeThroughTemporary(
        target.toStdString(), pathOf(temporaryPattern(fileName)).toStdString(),
        std::string_view(bytes.constData(), std::size_t(bytes.size())), replace);
    switch (writing.outcome) {
    case platform::FileWriting::Outcome::written:
        return Outcome::written;
    case platform::FileWriting::Outcome::kept:
        return Outcome::kept;
    case platform::FileWriting::Outcome::failed:
        break;
    }
    throw cannotWrite(target, writing.error);
}
