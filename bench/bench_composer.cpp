// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// Composing a line against copying a line of the same length: composing should cost
// about what the copy costs, at every size. Compare bytes_per_second within one run.

#include "composer/setzen.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>

namespace {

constexpr std::string_view folder = "http://www.ruvo.example/sig/fr-sw20";
constexpr std::string_view link = "http://www.ruvo.example";

// Capitals, umlauts, blanks, punctuation, digits and other bytes, in a fixed mix.
std::string mixedText(std::size_t length)
{
    static constexpr std::string_view kinds[] = {
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
        "abcdefghijklmnopqrstuvwxyz",
        "\xE4\xC4\xF6\xD6\xFC\xDC\xDF",
        "   ",
        ".,!?\"|;:-",
        "0123456789",
        "\x01\x7F\x80\xA9\xE9\xFF<&>",
    };
    std::mt19937 random(1234);
    std::string text;
    text.reserve(length);
    while (text.size() < length) {
        const std::string_view kind = kinds[random() % std::size(kinds)];
        text += kind[random() % kind.size()];
    }
    return text;
}

void composing(benchmark::State &state)
{
    const std::string text = mixedText(std::size_t(state.range(0)));
    std::size_t lineLength = 0;
    for (auto _ : state) {
        const std::string &line = setzen(folder, link, text);
        benchmark::DoNotOptimize(line.data());
        lineLength = line.size();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(lineLength));
}

// The folder changes before every composition, so its tags are made every time.
void composingNewFolder(benchmark::State &state)
{
    const std::string text = mixedText(std::size_t(state.range(0)));
    const std::string folders[] = {std::string(folder), std::string(folder) + "x"};
    std::size_t lineLength = 0;
    std::size_t round = 0;
    for (auto _ : state) {
        const std::string &line = setzen(folders[round++ % 2], link, text);
        benchmark::DoNotOptimize(line.data());
        lineLength = line.size();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(lineLength));
}

void copyingBaseline(benchmark::State &state)
{
    const std::string line = setzen(folder, link, mixedText(std::size_t(state.range(0))));
    for (auto _ : state) {
        std::string copy;
        copy.resize(line.size());
        std::memcpy(copy.data(), line.data(), line.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(line.size()));
}

} // namespace

BENCHMARK(composing)->Arg(1'000)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(composingNewFolder)->Arg(1'000)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(copyingBaseline)->Arg(1'000)->Arg(100'000)->Arg(1'000'000);

BENCHMARK_MAIN();
