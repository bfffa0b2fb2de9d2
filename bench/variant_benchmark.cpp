// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A variant of a template, and a Moodle bank of 500 of them, on one core:
// the search, the batch run that gives the expects, and the XML written to
// /dev/null. Targets: a variant within 50 ms, --moodle=500 of a six-step
// template within 10 s.
//
//   mesi_variant_benchmark [--benchmark_repetitions=N ...]
#include "moodle_bank.h"
#include "variant_maker.h"
#include "variant_run.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

const std::string Templates = MESI_EXAMPLES_DIR "/templates/";

void Variant_(benchmark::State& state, const char* name) {
    VariantTemplate from;
    std::string message;
    if (!LoadTemplate(Templates + name, from, message)) {
        state.SkipWithError(message.c_str());
        return;
    }
    std::uint32_t seed = 0;
    for (auto _ : state) {
        Variant made;
        benchmark::DoNotOptimize(MakeVariant(from, ++seed, made, message));
    }
}
BENCHMARK_CAPTURE(Variant_, mesi_six_steps, "mesi.template")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Variant_, moesi_six_steps, "moesi.template")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Variant_, eviction_eight_steps, "eviction.template")
    ->Unit(benchmark::kMillisecond);

void MoodleBank500(benchmark::State& state) {
    std::FILE* null = std::fopen("/dev/null", "wb");
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteMoodleBank(Templates + "mesi.template", 500, null, stderr));
    }
    std::fclose(null);
}
BENCHMARK(MoodleBank500)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
