// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The cost of one tick of each kind through the real window, offscreen: the
// handler alone, and the handler with the repaint it causes. Each iteration
// first puts the model back in the state that makes its kind of tick.
#include "offscreen_benchmark.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "transfer_queue.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// All 48 lines taken, every letter among them: blocks 1..4 Modified and 5..8
// Exclusive in one cache each (Invalid in the others), 9..12 Shared by all.
void FillAllCaches() {
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        for (std::uint8_t b = 1; b <= BlockCount; ++b) {
            const bool owner = (b - 1) % ProcessorCount + 1 == p;
            const std::uint8_t state = b > 8   ? csShared
                                       : owner ? (b <= 4 ? csModified : csExclusive)
                                               : csInvalid;
            Caches[p][b] = {state, b};
        }
    }
}

struct TickCase {
    const char* Name;
    void (*Seed)();
};

const TickCase TickCases[] = {
    {"idle", [] { BusyTicks = 0; }},
    {"countdown", [] { BusyTicks = ShowTicks; }},
    {"transfer",
     [] {
         BusyTicks = AccessDelay;
         AppendTransfer({2, 0, 5}); // a read into cache 2, shown on Button5
     }},
    {"redraw", [] { BusyTicks = AccessDelay; }}, // the queue is empty: redraw all 48 lines
};

void Tick(benchmark::State& state, const TickCase& tick, bool repaint) {
    ResetCaches();
    FillAllCaches();
    ResetTransferQueue();
    for (auto _ : state) {
        tick.Seed();
        Form1->Timer1Timer();
        if (repaint) {
            DeliverPendingEvents();
        }
    }
}

} // namespace

void RegisterBenchmarks() {
    MakeShownWindow();
    for (const TickCase& tick : TickCases) {
        const std::string name = std::string("tick_") + tick.Name;
        benchmark::RegisterBenchmark((name + "/handler").c_str(), Tick, tick, false)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((name + "/repainted").c_str(), Tick, tick, true)
            ->Unit(benchmark::kMicrosecond);
    }
}
