#include "foldercheck.h"

#include "codepage.h"
#include "commandline.h"
#include "failure.h"
#include "picturetrouble.h"
#include "setzen.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {

Failure folderFailure(const QString &problem)
{
    return {exitBadCall, QStringLiteral("%1: %2\n").arg(QString::fromLatin1(programName), problem)};
}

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

bool isFolder(DIR *directory, const dirent *entry)
{
    if (entry->d_type != DT_UNKNOWN)
        return entry->d_type == DT_DIR;
    // Some file systems leave the type out of the listing; ask without following a link.
    struct stat status;
    return ::fstatat(::dirfd(directory), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(status.st_mode);
}

} // namespace

bool isWebAddress(QStringView ordner)
{
    static const QRegularExpression address(QStringLiteral(R"(^(?:[A-Za-z][A-Za-z0-9+.-]+:|//))"));
    return address.match(ordner.toString()).hasMatch();
}

FolderListing::FolderListing(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    const std::unique_ptr<DIR, int (*)(DIR *)> directory(::opendir(path.constData()), ::closedir);
    if (!directory)
        throw folderFailure(listingProblem(folder, errno));
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(directory.get());
        if (entry == nullptr) {
            if (errno != 0)
                throw folderFailure(listingProblem(folder, errno));
            break;
        }
        if (isFolder(directory.get(), entry))
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        m_names.insert(name);
        m_namesByFoldedCase[name.toCaseFolded()].append(name);
    }
}

QStringList FolderListing::caseVariants(const QString &name) const
{
    QStringList variants = m_namesByFoldedCase.value(name.toCaseFolded());
    variants.removeAll(name);
    variants.sort();
    return variants;
}

PictureCheck::PictureCheck(const FolderListing &listing, std::string ordner)
    : m_listing(listing), m_ordner(std::move(ordner))
{
}

QStringList PictureCheck::missingPictures(std::string_view text)
{
    QStringList lines;
    for (const char character : text) {
        bool &checked = m_checked[static_cast<unsigned char>(character)];
        if (checked)
            continue;
        checked = true;

        const QString trouble = pictureTroubleLine(character);
        if (!trouble.isEmpty()) {
            lines += trouble;
            // Whether the folder holds such a picture does not matter then.
            if (webPictureNote(character).trouble == WebPictureTrouble::neverLoads) {
                m_anyMissing = true;
                continue;
            }
        }

        const QString name = codepage::toUnicode(pictureFileName(character));
        if (m_listing.contains(name))
            continue;
        m_anyMissing = true;

        QString line = codepage::toUnicode(picturePath(m_ordner, character));
        // A case-blind desktop finds such a picture, a web server does not.
        const QStringList variants = m_listing.caseVariants(name);
        if (!variants.isEmpty()) {
            line += QStringLiteral("\tim Ordner nur als „%1“ (andere Groß-/Kleinschreibung)")
                        .arg(variants.join(QStringLiteral("“, „")));
        }
        lines += line;
    }
    return lines;
}
