// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/ziparchive.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// put32 writes the low byte first, so this signature stands in the archive as the bytes 50 4B 03
// 04, "PK" and then 3 and 4.
constexpr std::uint32_t localHeaderSignature = 0x04034b50;
constexpr std::uint32_t centralHeaderSignature = 0x02014b50;
constexpr std::uint32_t endSignature = 0x06054b50;
constexpr std::uint16_t versionNeeded = 10;          // stored entries need no more
constexpr std::uint16_t versionMadeBy = 3 << 8 | 20; // Unix, so that the modes below count
constexpr std::uint16_t utf8Names = 1 << 11;         // the language encoding flag
constexpr std::uint16_t stored = 0;
// A regular file that its owner writes and everyone reads, as a web server wants it.
constexpr std::uint32_t fileMode = 0100644;
// bytes() holds the whole archive to this, so that each offset and size in it fits its 32-bit
// field.
constexpr std::uint64_t largest = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t mostEntries = std::numeric_limits<std::uint16_t>::max();

// Built once, on the first call: an entry is what eight single-bit steps make of its index, so
// that crc32Of can take a whole byte in one lookup.
const std::array<std::uint32_t, 256> &crcTable()
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t byte = 0; byte < 256; ++byte) {
            std::uint32_t value = byte;
            for (int bit = 0; bit < 8; ++bit)
                value = value & 1 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
            entries[byte] = value;
        }
        return entries;
    }();
    return table;
}

// Low byte first, as zip wants its numbers on any machine. Bits above the sixteenth are dropped
// without notice, so the value has to fit.
void put16(QByteArray &to, std::uint32_t value)
{
    to += char(value & 0xFF);
    to += char((value >> 8) & 0xFF);
}

void put32(QByteArray &to, std::uint32_t value)
{
    put16(to, value & 0xFFFF);
    put16(to, value >> 16);
}

// MS-DOS's date and time, which zip keeps: two seconds apart, from 1980 to 2107.
std::pair<std::uint16_t, std::uint16_t> dosDateAndTime(const QDateTime &time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    // The year is stored as seven bits counted from 1980; one outside the range is moved to its
    // nearer end, while month and day stay. 5 March 2026, 14:30:59 gives 46 << 9 | 3 << 5 | 5 =
    // 0x5C65 and 14 << 11 | 30 << 5 | 29 = 0x73DD, which reads back as 14:30:58.
    const int year = std::clamp(date.year(), 1980, 2107);
    return {std::uint16_t((year - 1980) << 9 | date.month() << 5 | date.day()),
            std::uint16_t(clock.hour() << 11 | clock.minute() << 5 | clock.second() / 2)};
}

} // namespace

std::uint32_t crc32Of(const QByteArray &bytes)
{
    // Starting with all bits set makes leading zero bytes count; with the inversion at the end,
    // empty input gives 0.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = crcTable()[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void ZipArchive::add(const QString &path, const QByteArray &bytes)
{
    const QByteArray name = path.toUtf8();
    // Names are compared as UTF-8 bytes, so two that differ only in case stay two entries. A
    // replaced file keeps its place in the order.
    for (auto &[entryName, entryBytes] : m_entries) {
        if (entryName == name) {
            entryBytes = bytes;
            return;
        }
    }
    m_entries.emplace_back(name, bytes);
}

bool ZipArchive::holds(const QString &path) const
{
    const QByteArray name = path.toUtf8();
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&name](const auto &entry) { return entry.first == name; });
}

QByteArray ZipArchive::bytes(const QDateTime &time) const
{
    if (m_entries.size() > mostEntries)
        return {};
    std::uint64_t total = 0;
    // The fixed parts of the local header (30) and the directory entry (46), the name in both, and
    // the bytes once: "a.gif" with 100 bytes takes 186. The closing record adds 22, so even an
    // archive without entries is not empty.
    for (const auto &[name, bytes] : m_entries)
        total += 30 + 46 + 2 * std::uint64_t(name.size()) + std::uint64_t(bytes.size());
    if (total + 22 > largest)
        return {};

    const auto [date, clock] = dosDateAndTime(time);
    QByteArray archive;
    archive.reserve(qsizetype(total + 22));
    QByteArray directory;
    for (const auto &[name, bytes] : m_entries) {
        // Taken before the local header is appended, since the directory entry has to point at
        // that header's start.
        const std::uint32_t offset = std::uint32_t(archive.size());
        const std::uint32_t crc = crc32Of(bytes);
        const auto size = std::uint32_t(bytes.size());
        // The fields the local header and the central directory share.
        QByteArray common;
        put16(common, versionNeeded);
        put16(common, utf8Names);
        put16(common, stored);
        put16(common, clock);
        put16(common, date);
        put32(common, crc);
        put32(common, size); // compressed
        put32(common, size);
        put16(common, std::uint32_t(name.size()));
        put16(common, 0); // no extra field

        put32(archive, localHeaderSignature);
        archive += common;
        archive += name;
        archive += bytes;

        put32(directory, centralHeaderSignature);
        put16(directory, versionMadeBy);
        directory += common;
        put16(directory, 0); // no comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, fileMode << 16);
        put32(directory, offset);
        directory += name;
    }
    // Read before the directory is appended; afterwards the size would give its end instead of its
    // start.
    const std::uint32_t directoryOffset = std::uint32_t(archive.size());
    archive += directory;
    put32(archive, endSignature);
    put16(archive, 0); // this disk
    put16(archive, 0); // the directory's disk
    put16(archive, std::uint32_t(m_entries.size()));
    put16(archive, std::uint32_t(m_entries.size()));
    put32(archive, std::uint32_t(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0); // no comment
    return archive;
}
