// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A zip archive of a whole character folder, which keeps every picture's name whatever
// the file system it is made on: uploaded and unpacked on a web server, it gives the
// folder that a file system ignoring case, or forbidding names, cannot hold. The entries
// are stored, not compressed (GIF and PNG are compressed already), each with its CRC-32,
// and their names are UTF-8, flagged so, as unzip and every current unpacker read them.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The CRC-32 of zip, gzip and PNG.
std::uint32_t crc32Of(const QByteArray &bytes);

class ZipArchive
{
public:
    // A file at `path` (UTF-8, folders separated by "/"); a second file of the same path
    // replaces the first.
    void add(const QString &path, const QByteArray &bytes);
    bool holds(const QString &path) const;
    qsizetype size() const { return qsizetype(m_entries.size()); }

    // The archive, each entry dated `time`; empty when it would be too large for a zip
    // archive without its 64-bit extensions (4 GiB, 65535 entries).
    QByteArray bytes(const QDateTime &time) const;

private:
    std::vector<std::pair<QByteArray, QByteArray>> m_entries; // name and bytes, as added
};
