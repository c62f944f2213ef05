// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "typemetrics/characterfolder.h"

#include "platform/platform.h"

namespace {

// The folder's metrics; none where it has no metrics file and they are not `needed`.
std::optional<FolderMetrics> readMetrics(const std::string &folder, bool needed,
                                         TypeMetricsReading &problem)
{
    const std::string path = metricsPath(folder);
    MetricsFileReading reading = readMetricsFile(path);
    switch (reading.outcome) {
    case MetricsFileReading::Outcome::read:
        return std::move(reading.metrics);
    case MetricsFileReading::Outcome::missing:
        // An absent file that is not needed leaves `problem` untouched, so the caller sees nullopt
        // with Problem::none and can tell "no such folder" from a failure.
        if (needed) {
            problem.problem = TypeMetricsReading::Problem::missing;
            problem.folder = folder;
        }
        return std::nullopt;
    case MetricsFileReading::Outcome::refused:
        break;
    }
    // Only a refused reading gets here. A nonzero error means that the system could not read the
    // file; with zero the file itself was turned down, and `why` says for what.
    problem.file = path;
    problem.error = reading.error;
    problem.why = std::move(reading.problem);
    problem.problem = reading.error != 0 ? TypeMetricsReading::Problem::unreadable
                                         : TypeMetricsReading::Problem::refused;
    return std::nullopt;
}

} // namespace

// Reads the folder, then its denser folders, then calls itself for each offset folder. Nested
// calls end at a folder whose v1 has no metrics file.
TypeMetricsReading readFolderMetrics(const std::string &folder)
{
    TypeMetricsReading reading;
    std::optional<FolderMetrics> base = readMetrics(folder, true, reading);
    if (!base)
        return reading;
    TypeMetrics metrics{std::move(*base), {}, {}};
    // A folder beside the line's own pictures that another cast made would set them apart.
    const auto fromOtherCast = [&](const std::string &other, const FolderMetrics &found) {
        // A file without a cast record cannot be compared, so it passes as belonging.
        if (metrics.base.origin.empty() || found.origin.empty() ||
            sameCast(metrics.base.origin, found.origin))
            return false;
        reading.problem = TypeMetricsReading::Problem::otherCast;
        reading.folder = folder;
        reading.other = other;
        return true;
    };
    for (const int density : denserDensities) {
        const std::string denser = localPath(folder, {0, density});
        std::optional<FolderMetrics> found = readMetrics(denser, false, reading);
        // Looked at before `found`, since nullopt stands both for an absent folder and for a
        // failed one.
        if (reading.problem != TypeMetricsReading::Problem::none)
            return reading;
        if (found) {
            if (fromOtherCast(denser, *found))
                return reading;
            metrics.denser.emplace_back(density, std::move(*found));
        }
    }
    for (int step = 1; step < offsetSteps; ++step) {
        const std::string offset = localPath(folder, {step, 1});
        // Where the file is, even as a link, it is read, and refused for what it is.
        if (platform::entryKind(metricsPath(offset), true) == platform::EntryKind::none) {
            // The offsets are held all or not at all: with v1 and v2 read and v3 absent, both are
            // dropped. A v1 that cannot be read still fails the whole reading, because it is met
            // first.
            metrics.offsets.clear();
            break;
        }
        TypeMetricsReading found = readFolderMetrics(offset);
        // The inner reading is handed on as it is, since it names the offset's own file or folder.
        if (!found.metrics)
            return found;
        if (fromOtherCast(offset, found.metrics->base))
            return reading;
        // Offsets inside an offset are no part of the layout, and foldersToAsk does not descend
        // into them.
        found.metrics->offsets.clear();
        metrics.offsets.push_back(std::move(*found.metrics));
    }
    // Set only at the end, so that every earlier return leaves `metrics` empty as the sign of
    // failure.
    reading.metrics = std::move(metrics);
    return reading;
}

// The entries point into `metrics`, which must outlive them unchanged.
std::vector<AskedFolder> foldersToAsk(const TypeMetrics &metrics)
{
    // Starts with one default entry: step 0, density 1 and no metrics, the folder itself.
    std::vector<AskedFolder> folders{{}};
    for (const auto &[density, denser] : metrics.denser)
        folders.push_back({{0, density}, &denser});
    for (std::size_t i = 0; i < metrics.offsets.size(); ++i) {
        const int step = int(i) + 1;
        folders.push_back({{step, 1}, nullptr});
        for (const auto &[density, denser] : metrics.offsets[i].denser)
            folders.push_back({{step, density}, &denser});
    }
    return folders;
}

std::vector<std::string> askedIn(const std::vector<AskedFolder> &folders,
                                 const std::vector<std::string> &byOffset)
{
    std::vector<std::string> asked;
    for (const AskedFolder &folder : folders) {
        // `byOffset` needs an entry for the highest step among `folders`; the index is not
        // checked.
        const std::string &pictures = byOffset[std::size_t(folder.place.step)];
        if (!folder.metrics) {
            asked.push_back(pictures);
            continue;
        }
        std::string held;
        for (const char character : pictures) {
            if (folder.metrics->has(character))
                held += character;
        }
        // Pushed even when empty, so that the result stays parallel to `folders`.
        asked.push_back(std::move(held));
    }
    return asked;
}
