// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Accesses and evictions per second on the model alone, with a stand-in for
// the window that costs nothing, under each protocol side by side: the same
// procedures run every protocol's table, so their costs should agree.
#include "null_window_port.h"

#include "block_access.h"
#include "block_eviction.h"
#include "busy_countdown.h"
#include "cache_table.h"
#include "protocol.h"
#include "protocol_rows.h"
#include "transfer_queue.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>

namespace {

struct Click {
    std::uint8_t Processor;
    bool Read;
    std::uint8_t Block;
};

// A fixed mix of reads and writes over all processors and blocks: hits,
// misses, invalidations and write-backs all occur.
std::array<Click, 4096> MakeClicks() {
    std::array<Click, 4096> clicks{};
    std::minstd_rand random(12345);
    for (Click& click : clicks) {
        click.Processor = static_cast<std::uint8_t>(random() % ProcessorCount + 1);
        click.Read = random() % 3 != 0;
        click.Block = static_cast<std::uint8_t>(random() % BlockCount + 1);
    }
    return clicks;
}

void Accesses(benchmark::State& state, std::uint8_t protocol) {
    static const std::array<Click, 4096> clicks = MakeClicks();
    CurrentProtocol = protocol;
    ResetCaches();
    ResetTransferQueue();
    for (auto _ : state) {
        for (const Click& click : clicks) {
            BenchProcessor = click.Processor;
            BenchRead = click.Read;
            BusyTicks = 0; // as if the display had drained: the access is accepted
            // Not const: Google Benchmark 1.9 deprecates DoNotOptimize of a const value.
            Text caption = AccessBlock(click.Block);
            benchmark::DoNotOptimize(caption);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(clicks.size()));
}

// Processor 1 holds all twelve blocks in the protocol's states in turn,
// Invalid among them; processor 2 shares its Shared and Owned ones, so each of
// those evictions leaves a last Shared copy (which becomes Exclusive where the
// protocol has E), and each Modified or Owned one is written back.
void SeedFullCaches(std::uint8_t protocol) {
    const auto states = ProtocolStates(protocol);
    std::uint8_t shared = 1;
    for (std::uint8_t b = 1; b <= BlockCount; ++b) {
        const std::uint8_t state = states[(b - 1) % states.size()];
        Caches[1][b] = {state, b};
        if (state == csShared || state == csOwned) {
            Caches[2][shared++] = {csShared, b};
        }
    }
}

void Evictions(benchmark::State& state, std::uint8_t protocol) {
    CurrentProtocol = protocol;
    ResetCaches();
    BenchProcessor = 1;
    for (auto _ : state) {
        SeedFullCaches(protocol);
        ResetTransferQueue();
        ClearCache();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}

} // namespace

BENCHMARK_CAPTURE(Accesses, msi, protocolMsi);
BENCHMARK_CAPTURE(Accesses, mesi, protocolMesi);
BENCHMARK_CAPTURE(Accesses, moesi, protocolMoesi);
BENCHMARK_CAPTURE(Evictions, msi, protocolMsi);
BENCHMARK_CAPTURE(Evictions, mesi, protocolMesi);
BENCHMARK_CAPTURE(Evictions, moesi, protocolMoesi);

BENCHMARK_MAIN();
