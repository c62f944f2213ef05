#pragma once

// The check of a character folder: which pictures do the texts need that it lacks?

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <string>
#include <string_view>

// A web address, or any address with a scheme, is no folder of this machine.
bool isWebAddress(QStringView ordner);

// The names in a folder, as far as its listing tells: no entry is opened or followed, so
// a link counts by its own name. Folders inside it hold no picture and do not count.
class FolderListing
{
public:
    // Throws a Failure when the folder cannot be listed.
    explicit FolderListing(const QString &folder);

    bool contains(const QString &name) const { return m_names.contains(name); }
    // The names that differ from `name` in letter case only, sorted.
    QStringList caseVariants(const QString &name) const;

private:
    QSet<QString> m_names;
    QHash<QString, QStringList> m_namesByFoldedCase;
};

class PictureCheck
{
public:
    // `ordner` is in code page 1252, as in the composed lines.
    PictureCheck(const FolderListing &listing, std::string ordner);

    // The report lines for the pictures of `text` that the folder lacks and that no
    // earlier text needed: the path as the HTML line has it, and a note when the folder
    // holds the name in other letter case; and the lines of characters whose pictures
    // no browser loads, or strict servers refuse.
    QStringList missingPictures(std::string_view text);

    // Pictures missing, or characters that can never show.
    bool anyMissing() const { return m_anyMissing; }

private:
    const FolderListing &m_listing;
    std::string m_ordner;
    std::array<bool, 256> m_checked{};
    bool m_anyMissing = false;
};
