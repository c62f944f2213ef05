// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/metricsrecord.h"

#include "codepage/codepage.h"
#include "giessen/kerning.h"

#include <QFile>

namespace {

const QString metricsName = QString::fromLatin1(metricsFileName);

FolderMetrics existingMetrics(const PictureFolder &folder)
{
    QFile file(folder.pathOf(metricsName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    const MetricsReading reading =
        parseMetrics(std::string_view(text.constData(), std::size_t(text.size())));
    return reading.metrics.value_or(FolderMetrics{});
}

QString unicodeOf(const std::set<char> &characters)
{
    std::string bytes(characters.begin(), characters.end());
    return codepage::toUnicode(bytes);
}

} // namespace

MetricsRecord::MetricsRecord(const Typecaster &caster, const Kerning &kerning, int pixelSize)
    : m_caster(caster), m_kerning(kerning), m_pixelSize(pixelSize)
{
}

void MetricsRecord::addFolder(int density, const PictureFolder &folder, int step)
{
    m_folders[{step, density}] = {&folder, existingMetrics(folder), {}};
}

void MetricsRecord::cast(char character, int density, int step)
{
    m_folders.at({step, density}).renewed.insert(character);
}

void MetricsRecord::kept(char character, int density, int step)
{
    // A picture from before keeps its metrics; one of an older folder that has none gets
    // the font's.
    Folder &folder = m_folders.at({step, density});
    if (!folder.metrics.has(character))
        folder.renewed.insert(character);
}

void MetricsRecord::write()
{
    std::set<char> renewed;
    std::set<char> all;
    for (const auto &[where, folder] : m_folders) {
        renewed.insert(folder.renewed.begin(), folder.renewed.end());
        all.insert(folder.renewed.begin(), folder.renewed.end());
        for (int byte = 0; byte < 256; ++byte) {
            if (folder.metrics.has(char(byte)))
                all.insert(char(byte));
        }
    }

    // At the font's own size: each density is the same box drawn at more pixels. An
    // offset's letter stands that much further from its picture's left edge.
    FolderMetrics fresh;
    fresh.pixelSize = m_pixelSize;
    fresh.baseline = m_caster.baseline();
    fresh.height = m_caster.height();
    const auto note = [&fresh](QChar first, QChar second, qreal value) {
        fresh.setKerning(char(codepage::byteOf(first.unicode())),
                         char(codepage::byteOf(second.unicode())), value);
    };
    if (!renewed.empty())
        m_kerning.measure(unicodeOf(renewed), unicodeOf(all), note);
    const auto placed = [&](int step) {
        for (const char character : renewed) {
            const Typecaster::Placement place =
                m_caster.placement(codepage::toUnicode(std::string_view(&character, 1)).front(),
                                   qreal(step) / offsetSteps);
            const qreal left = place.origin + place.shift;
            fresh.setPicture(character, {place.advance, left, place.width - left - place.advance});
        }
    };

    int placedStep = -1;
    for (auto &[where, folder] : m_folders) {
        const auto [step, density] = where;
        if (step != placedStep)
            placed(step);
        placedStep = step;
        const FolderMetrics scaled = fresh.scaled(density);
        FolderMetrics &metrics = folder.metrics;
        metrics.pixelSize = scaled.pixelSize;
        metrics.baseline = scaled.baseline;
        metrics.height = scaled.height;
        for (const char character : folder.renewed)
            metrics.setPicture(character, *scaled.picture(character));
        for (const char first : all) {
            for (const char second : all) {
                if (folder.renewed.contains(first) || folder.renewed.contains(second))
                    metrics.setKerning(first, second, scaled.kerning(first, second));
            }
        }
        if (!metrics.any())
            continue;
        const std::string text = metrics.text();
        folder.folder->write(metricsName, QByteArray(text.data(), qsizetype(text.size())), true);
    }
}
