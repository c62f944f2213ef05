// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The caster's stages apart, for bench_giessen.sh: for each pixel size, the time per
// picture of drawing the default set's letters into coverage masks, of encoding the masks
// as GIF alone, and of shaping every pair of them for the metrics' kerning, in
// microseconds, best of a few rounds.
// Usage: bench_gifencode FAMILY SIZE...

#include "clibase/failure.h"
#include "codepage/codepage.h"
#include "giessen/characterset.h"
#include "giessen/giffile.h"
#include "giessen/kerning.h"
#include "giessen/typecaster.h"
#include "giessen/typeface.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// Measures one font at each size given and prints a table row per size. main opens the typeface,
// keeps the letters it casts, and hands each stage as a lambda to bestMicrosecondsPerPicture. The
// stages share the vector of masks: drawing fills it and encoding reads what the last drawing
// round left, so drawing has to run first.
constexpr int rounds = 5;

// Runs the work anew in each round and keeps the fastest, since interruptions by the system can
// only lengthen a round.
template <typename Work> double bestMicrosecondsPerPicture(std::size_t pictures, const Work &work)
{
    double best = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        const double each = took.count() / double(pictures);
        // The first round sets the value outright; compared with the initial 0, std::min would
        // return 0 for good.
        best = round == 0 ? each : std::min(best, each);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt chooses its platform plugin while QGuiApplication is constructed, so this has to be set
    // before; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "Usage: bench_gifencode FAMILY SIZE...\n");
        return 2;
    }
    const QString family = QString::fromLocal8Bit(argv[1]);
    const QString characters = codepage::toUnicode(castableCharacters());
    const Colours colours{Qt::black, std::nullopt, Qt::white};

    std::printf("%6s %8s %14s %14s %10s %14s\n", "size", "pictures", "draw us/pic", "encode us/pic",
                "KiB/pic", "kern us/pic");
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // The optional lets the typeface be constructed inside the try block and still live after
        // it.
        std::optional<Typeface> opened;
        try {
            opened.emplace(family, QString(), size);
        } catch (const Failure &failure) {
            std::fputs(failure.message.toLocal8Bit().constData(), stderr);
            return 2;
        }
        const Typeface &font = *opened;
        const Typecaster caster(font, characters);
        QString cast;
        for (const QChar character : characters) {
            if (font.casts(character))
                cast += character;
        }
        std::vector<Coverage> masks;
        const double draw = bestMicrosecondsPerPicture(std::size_t(cast.size()), [&] {
            // Clearing keeps the vector's capacity, so later rounds don't pay for its growth, and
            // one mask per letter remains at the end.
            masks.clear();
            for (const QChar character : cast)
                masks.push_back(caster.cast(character));
        });
        qsizetype bytes = 0;
        const double encode = bestMicrosecondsPerPicture(masks.size(), [&] {
            // Starts from zero in each round, so the KiB column counts one round's output, not
            // five.
            bytes = 0;
            for (const Coverage &mask : masks)
                bytes += encodeGif(mask, colours).size();
        });
        const double kern = bestMicrosecondsPerPicture(masks.size(), [&] {
            // Constructed inside the timed work, so its set-up counts in each round.
            const Kerning kerning(font.file(), font.faceIndex(), size);
            kerning.measure(cast, cast, [](QChar, QChar, qreal) {});
        });
        std::printf("%6d %8zu %14.1f %14.1f %10.2f %14.1f\n", size, masks.size(), draw, encode,
                    double(bytes) / 1024.0 / double(masks.size()), kern);
    }
    return 0;
}
