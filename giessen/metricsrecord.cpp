// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/metricsrecord.h"

#include "clibase/failure.h"
#include "codepage/codepage.h"
#include "giessen/commandline.h"
#include "giessen/kerning.h"
#include "giessen/typeface.h"

#include <QStringList>

namespace {

// Keeps the metrics file of each folder of a cast in step with the pictures in it. Each folder is
// entered through addFolder, which reads its file and compares the recorded origin with this
// cast's; standing and otherCast then tell how the two relate. begin marks the files as
// unfinished, cast, kept and unheld gather what becomes of the pictures, and write measures once
// for all folders and writes the files as finished. The calls need that order, since they share
// m_folders, and a folder that was not added makes cast and kept throw std::out_of_range.
const QString metricsName = QString::fromLatin1(metricsFileName);

QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The metrics the folder holds, or none; never a file taken for empty that was not.
std::optional<FolderMetrics> existingMetrics(const PictureFolder &folder)
{
    // An archive's metrics are not read back, so a folder in one starts without a record and stays
    // `unproven`.
    if (folder.inArchive())
        return std::nullopt;
    const QString path = folder.pathOf(metricsName);
    const MetricsFileReading reading = readMetricsFile(path.toStdString());
    if (reading.outcome == MetricsFileReading::Outcome::read)
        return reading.metrics;
    if (reading.outcome == MetricsFileReading::Outcome::missing)
        return std::nullopt;
    // A system error number tells the cause where there is one; with 0 the fault lies in the text,
    // and the reader's own words are used.
    const QString why =
        reading.error != 0 ? systemErrorText(reading.error) : fromUtf8(reading.problem);
    // Thrown rather than returned as none: none would let begin() replace the user's file with
    // fresh metrics.
    throw Failure{exitReadWriteError,
                  QStringLiteral("%1: Die Satzdaten „%2“ lassen sich nicht fortschreiben: %3. "
                                 "ruvo-giessen ersetzt sie nicht; sie bleiben, wie sie sind. "
                                 "Bitte berichtigen oder entfernen Sie die Datei.\n")
                      .arg(QString::fromLatin1(programName), path, why)};
}

// A record's names as the refusal tells them.
QString recordLabel(const std::string &name)
{
    static const std::map<std::string, QString> labels = {
        {"schrift", QStringLiteral("Schrift")},
        {"schnitt", QStringLiteral("Schnitt")},
        {"instanz", QStringLiteral("Instanz")},
        {"groesse", QStringLiteral("Größe")},
        {"farbe", QStringLiteral("Farbe")},
        {"hintergrund", QStringLiteral("Hintergrund")},
        {"seitenfarbe", QStringLiteral("Seitenfarbe")},
        {"dichte", QStringLiteral("Dichte")},
        {"versatz", QStringLiteral("Versatz")},
    };
    const auto found = labels.find(name);
    // A name without a label, such as "bildformat", is shown as the record spells it.
    return found != labels.end() ? found->second : fromUtf8(visibleText(name, 40));
}

// The first entry of the name counts. A value found stands in „“ and the words for a missing one
// do not, so a recorded value that reads "nicht genannt" is still told apart from no value at all;
// otherCast relies on that.
QString valueOf(const CastRecord &record, const std::string &name)
{
    for (const auto &[key, value] : record) {
        if (key == name)
            return QStringLiteral("„%1“").arg(fromUtf8(visibleText(value, 80)));
    }
    return QStringLiteral("nicht genannt");
}

// Compared as sets, so neither the order of the lines nor a repeated line matters. A line that
// only one side has does make the origins differ, as "instanz" does between a named instance and
// the plain face.
bool sameOrigin(const CastRecord &one, const CastRecord &other)
{
    return std::set(one.begin(), one.end()) == std::set(other.begin(), other.end());
}

QString unicodeOf(const std::set<char> &characters)
{
    std::string bytes(characters.begin(), characters.end());
    return codepage::toUnicode(bytes);
}

} // namespace

// Defaults are left out instead of being recorded: a face index of 0x20001 gives "instanz" 2,
// while an index of 1 gives instance 0 and no line. Since sameOrigin compares whole sets, a line
// added here for every cast would make each folder recorded without it count as another cast.
CastRecord castRecordOf(const Settings &settings, const Typeface &typeface)
{
    const auto value = [](const QString &text) { return recordValue(text.toUtf8().toStdString()); };
    CastRecord record = {
        {"schrift", value(typeface.font().familyName())},
        {"schnitt", value(typeface.font().styleName())},
    };
    // A variable font's named instance, as FreeType numbers it in the face's upper bits.
    if (const int instance = typeface.faceIndex() >> 16; instance != 0)
        record.emplace_back("instanz", value(QString::number(instance)));
    // A missing background is recorded as "transparent" and not left out, so the refusal can name
    // it as a value.
    record.insert(record.end(),
                  {
                      {"groesse", value(QString::number(settings.groesse))},
                      {"farbe", value(settings.farbe.name())},
                      {"hintergrund", value(settings.hintergrund ? settings.hintergrund->name()
                                                                 : QStringLiteral("transparent"))},
                      {"seitenfarbe", value(settings.seitenfarbe.name())},
                  });
    // GIF, the format of every folder before, needs no line.
    if (settings.png)
        record.emplace_back("bildformat", "png");
    return record;
}

// The caster and the kerning are held by reference and must outlive this object; write() still
// uses both.
MetricsRecord::MetricsRecord(const Typecaster &caster, const Kerning &kerning, int pixelSize,
                             CastRecord origin, PictureFormat format)
    : m_caster(caster), m_kerning(kerning), m_pixelSize(pixelSize), m_origin(std::move(origin)),
      m_format(format)
{
}

// Reading and the check of the format come before the entry is made, so a folder that is refused
// leaves m_folders as it was. The folder is held by its address and must live until write() is
// done.
void MetricsRecord::addFolder(int density, const PictureFolder &folder, int step)
{
    const std::optional<FolderMetrics> found = existingMetrics(folder);
    // One folder's line names one ending: GIF and PNG pictures do not mix.
    if (found && found->any() && found->format != m_format) {
        // `png` speaks of this cast, so the folder's own pictures are named as the opposite: a PNG
        // cast is told that the folder holds GIF pictures.
        const bool png = m_format == PictureFormat::png;
        throw Failure{exitBadCall,
                      QStringLiteral("ruvo-giessen: „%1“ hält schon %2-Bilder; %3-Bilder gießt "
                                     "ruvo-giessen in einen eigenen Ordner.\n")
                          .arg(folder.pathOf(QString()).chopped(1),
                               png ? QStringLiteral("GIF") : QStringLiteral("PNG"),
                               png ? QStringLiteral("PNG") : QStringLiteral("GIF"))};
    }
    // Each folder's pictures are drawn at its density and offset as well.
    CastRecord origin = m_origin;
    origin.emplace_back("dichte", std::to_string(density));
    origin.emplace_back("versatz", std::to_string(step) + '/' + std::to_string(offsetSteps));
    // The key has the offset first and the density second, the other way round from the
    // parameters. The map is thereby sorted by offset, which write() uses to place the letters
    // once per offset.
    Folder &entry = m_folders[{step, density}];
    entry = {&folder,
             found.value_or(FolderMetrics{}),
             found.has_value(),
             std::move(origin),
             {},
             Standing::unproven,
             {}};
    // Copied before the metrics may be emptied below, since otherCast still has to tell what the
    // folder recorded.
    entry.recorded = entry.metrics.origin;
    // Without a file, or with one that records no origin, the standing stays `unproven`. A
    // different origin counts before the unfinished mark: a cast with other settings that was
    // broken off is `other`, not `resumed`.
    if (found && !entry.recorded.empty()) {
        entry.standing = !sameOrigin(entry.recorded, entry.origin) ? Standing::other
                         : entry.metrics.unfinished                ? Standing::resumed
                                                                   : Standing::ours;
    }
    // Only what a finished record of this cast describes is kept; the rest is measured anew.
    if (entry.standing != Standing::ours)
        entry.metrics = FolderMetrics{};
}

MetricsRecord::Standing MetricsRecord::standing(int density, int step) const
{
    return m_folders.at({step, density}).standing;
}

// Tells only the first such folder, in the order of offset and density. For a folder recorded at
// size 12 and a cast at 14, `before` gets "Größe „12“" and `now` gets "Größe „14“"; lines that
// agree are left out.
QString MetricsRecord::otherCast() const
{
    for (const auto &[where, folder] : m_folders) {
        if (standing(where.second, where.first) != Standing::other)
            continue;
        QStringList before;
        QStringList now;
        const CastRecord &origin = folder.origin;
        for (const auto &[name, value] : origin) {
            if (valueOf(folder.recorded, name) != valueOf(origin, name)) {
                before +=
                    QStringLiteral("%1 %2").arg(recordLabel(name), valueOf(folder.recorded, name));
                now += QStringLiteral("%1 %2").arg(recordLabel(name), valueOf(origin, name));
            }
        }
        // The loop above goes by this cast's names, so it misses those that only the folder
        // recorded, such as "instanz" when the cast now uses no named instance. Names that both
        // have were compared there already and are passed over.
        for (const auto &[name, value] : folder.recorded) {
            if (valueOf(origin, name) == QStringLiteral("nicht genannt")) {
                before +=
                    QStringLiteral("%1 %2").arg(recordLabel(name), valueOf(folder.recorded, name));
                now += QStringLiteral("%1 nicht genannt").arg(recordLabel(name));
            }
        }
        return QStringLiteral("Die Bilder in „%1“ sind gegossen mit %2; dieser Guss wäre mit %3. "
                              "Bilder beider Güsse in einem Ordner passten nicht zu ihren "
                              "Satzdaten: gießen Sie in einen anderen Ordner, oder gießen Sie "
                              "mit --ueberschreiben den ganzen Ordner neu.")
            .arg(folder.folder->pathOf(QString()).chopped(1), before.join(QStringLiteral(", ")),
                 now.join(QStringLiteral(", ")));
    }
    return {};
}

// Metrics that addFolder kept are written along with the new origin. If the run ends after this,
// the next one with the same settings finds its own origin with the unfinished mark and takes the
// folder as `resumed`.
void MetricsRecord::begin()
{
    for (auto &[where, folder] : m_folders) {
        const int density = where.second;
        FolderMetrics &metrics = folder.metrics;
        // The font's measures are taken times the density: a size of 12 at density 2 is recorded
        // as 24.
        metrics.pixelSize = double(m_pixelSize) * density;
        metrics.baseline = m_caster.baseline() * density;
        metrics.height = m_caster.height() * density;
        metrics.origin = folder.origin;
        metrics.format = m_format;
        metrics.unfinished = true;
        // The file exists from here on, so write() must write it again even when no picture came
        // of the run; otherwise the unfinished mark would stay.
        folder.found = true;
        writeFile(folder, metrics);
    }
}

void MetricsRecord::writeFile(const Folder &folder, const FolderMetrics &metrics) const
{
    const std::string text = metrics.text();
    folder.folder->write(metricsName, QByteArray(text.data(), qsizetype(text.size())), true);
}

// Marks the character as renewed even if the folder has metrics for it, as the new picture may
// differ from the old one.
void MetricsRecord::cast(char character, int density, int step)
{
    m_folders.at({step, density}).renewed.insert(character);
}

void MetricsRecord::kept(char character, int density, int step)
{
    // A picture from before keeps its metrics; one of an older folder that has none gets
    // the font's.
    Folder &folder = m_folders.at({step, density});
    // In a folder that is not `ours` the metrics were emptied by addFolder, so there each kept
    // character is measured anew.
    if (!folder.metrics.has(character))
        folder.renewed.insert(character);
}

// Not tied to a folder: write() notes the picture in the file of each one.
void MetricsRecord::unheld(const UnheldPicture &picture)
{
    m_unheld.push_back(picture);
}

void MetricsRecord::write()
{
    // Both sets are unions over the folders, so one measurement serves them all. With A and B
    // recorded and V new, `renewed` is V and `all` is A, B and V: the pairs with V are measured,
    // and A with B keeps its recorded value.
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
    // With nothing renewed there is no pair to measure, yet the files are still written as
    // finished below.
    if (!renewed.empty())
        m_kerning.measure(unicodeOf(renewed), unicodeOf(all), note);
    const auto placed = [&](int step) {
        for (const char character : renewed) {
            const Typecaster::Placement place =
                m_caster.placement(codepage::toUnicode(std::string_view(&character, 1)).front(),
                                   qreal(step) / offsetSteps);
            // The three numbers add up to the picture's width. With width 12, origin 2, shift 0.25
            // and advance 8, `left` is 2.25 and the rest on the right 1.75.
            const qreal left = place.origin + place.shift;
            fresh.setPicture(character, {place.advance, left, place.width - left - place.advance});
        }
    };

    // Stands for no offset placed yet. Folders of one offset follow each other in the map, so
    // `fresh` is filled again only when the offset changes.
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
        metrics.format = m_format;
        metrics.origin = folder.origin;
        metrics.unfinished = false;
        // The lookup finds a picture for each of these, since the folder's renewed characters are
        // part of `renewed`, which placed() has gone through. An earlier note that the picture is
        // not held is cleared.
        for (const char character : folder.renewed) {
            metrics.setPicture(character, *scaled.picture(character));
            metrics.setUnheld(character, std::nullopt);
        }
        // After the loop above, which would otherwise clear the notes just set.
        for (const UnheldPicture &picture : m_unheld)
            metrics.setUnheld(picture.character, picture.reason);
        // Pairs without kerning are set too: measure() reports only those that have some, and an
        // old value would otherwise survive in the file.
        for (const char first : all) {
            for (const char second : all) {
                if (folder.renewed.contains(first) || folder.renewed.contains(second))
                    metrics.setKerning(first, second, scaled.kerning(first, second));
            }
        }
        // A folder that had no metrics gets none for no picture.
        if (folder.found || metrics.any())
            writeFile(folder, metrics);
    }
}
