// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The exhaustive check: with the blocks limited to a small set, visits every
// cache table, queue and countdown reachable from the empty model by any
// sequence of reads, writes, evictions, clears and ticks, and checks every
// transition with StepChecker: the self-check, the protocol checks, and that
// each tick brings the end of the busy period nearer.
//
//   mesi_exhaustive_states [--blocks N] [--protocol P]
//     blocks 1..N, N from 1 to 4 (default 3), under msi, mesi (the default) or moesi
//
// Two reductions keep it small, neither of which loses a cache table or queue:
// - States are taken up to a renaming of processors and of blocks. The model
//   tells processors and blocks apart only by equality (the only copy a lookup
//   names, an owner, is the only one while the self-check holds), so renamed
//   states have renamed futures; every move is still tried from each state.
// - The ticks of a show only count down to EvictionDelay, and every operation
//   does the same whatever the count, so those ticks are one move.
#include "step_checker.h"

#include "cache_notation.h"
#include "step_notation.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "protocol.h"
#include "transfer_queue.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

// A state as bytes, zero-padded: each cache's used lines (state and block in
// one byte), then 0; the pending transfers (kind, processors and block in one
// byte), then 0; then BusyTicks. With at most four blocks a cache holds at most
// four lines and the queue six transfers, so 32 bytes hold any state.
using Key = std::array<std::uint8_t, 32>;

struct KeyHash {
    std::size_t operator()(const Key& key) const {
        return std::hash<std::string_view>{}(
            std::string_view(reinterpret_cast<const char*>(key.data()), key.size()));
    }
};

struct Renaming {
    std::uint8_t Processor[ProcessorCount + 1]; // old number to new
    std::uint8_t Block[BlockCount + 1];
};

// A transfer in one byte, never 0: its kind (TransferKind, 1..3) in the top
// two bits, then the reading and the writing processor less one, two bits
// each, and the block less one, in the bottom two.
std::uint8_t EncodeTransfer(const Renaming& to, const Transfer& transfer) {
    const auto lessOne = [](std::uint8_t n) { return n == 0 ? 0 : n - 1; };
    return static_cast<std::uint8_t>(static_cast<unsigned>(KindOf(transfer)) << 6 |
                                     lessOne(to.Processor[transfer.ReadIntoCache]) << 4 |
                                     lessOne(to.Processor[transfer.WriteFromCache]) << 2 |
                                     lessOne(to.Block[transfer.TransferBlock]));
}

Transfer DecodeTransfer(std::uint8_t byte) {
    const auto kind = static_cast<TransferKind>(byte >> 6);
    const auto into = static_cast<std::uint8_t>((byte >> 4 & 3) + 1);
    const auto from = static_cast<std::uint8_t>((byte >> 2 & 3) + 1);
    const auto block = static_cast<std::uint8_t>((byte & 3) + 1);
    const bool reads = kind == TransferKind::MemoryRead || kind == TransferKind::CacheToCache;
    const bool writes = kind == TransferKind::WriteBack || kind == TransferKind::CacheToCache;
    return {reads ? into : std::uint8_t{0}, writes ? from : std::uint8_t{0}, block};
}

bool Encode(const Renaming& to, Key& key) {
    key.fill(0);
    std::size_t at = 0;
    std::uint8_t from[ProcessorCount + 1] = {};
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        from[to.Processor[p]] = p;
    }
    for (std::uint8_t n = 1; n <= ProcessorCount; ++n) {
        for (std::uint8_t e = 1; e <= LineCount && Caches[from[n]][e].Block != 0; ++e) {
            const CacheLine line = Caches[from[n]][e];
            if (at + 3 >= key.size()) {
                return false;
            }
            key[at++] = static_cast<std::uint8_t>(line.State << 4 | to.Block[line.Block]);
        }
        ++at;
    }
    for (std::uint8_t k = 0; k < QueueSlots && !IsSlotFree(k); ++k) {
        if (at + 2 >= key.size()) {
            return false;
        }
        key[at++] = EncodeTransfer(to, {ReadIntoCache[k], WriteFromCache[k], TransferBlock[k]});
    }
    key[at + 1] = BusyTicks;
    return true;
}

void Decode(const Key& key) {
    ResetCaches();
    ResetTransferQueue();
    std::size_t at = 0;
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p, ++at) {
        for (std::uint8_t e = 1; key[at] != 0; ++e, ++at) {
            Caches[p][e] = {static_cast<std::uint8_t>(key[at] >> 4),
                            static_cast<std::uint8_t>(key[at] & 0x0F)};
        }
    }
    for (std::uint8_t k = 0; key[at] != 0; ++k, ++at) {
        const Transfer transfer = DecodeTransfer(key[at]);
        ReadIntoCache[k] = transfer.ReadIntoCache;
        WriteFromCache[k] = transfer.WriteFromCache;
        TransferBlock[k] = transfer.TransferBlock;
    }
    BusyTicks = key[at + 1];
}

// The smallest key among the renamings of the model's state. For each renaming
// of the blocks, the processors are put in the order of what they hold and do
// in the queue; processors that tie are alike, so their order does not matter.
bool Canonical(std::uint8_t blocks, Key& best) {
    std::array<std::uint8_t, BlockCount + 1> order{};
    for (std::uint8_t b = 0; b <= BlockCount; ++b) {
        order[b] = b;
    }
    bool first = true;
    do {
        Renaming to{};
        std::copy(order.begin(), order.end(), to.Block);
        std::array<Key, ProcessorCount + 1> roles{};
        for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
            std::size_t at = 0;
            for (std::uint8_t e = 1; e <= LineCount && Caches[p][e].Block != 0 && at < 20; ++e) {
                roles[p][at++] = static_cast<std::uint8_t>(Caches[p][e].State << 4 |
                                                           to.Block[Caches[p][e].Block]);
            }
            ++at;
            for (std::uint8_t k = 0; k < QueueSlots && !IsSlotFree(k) && at < roles[p].size();
                 ++k) {
                if (ReadIntoCache[k] == p || WriteFromCache[k] == p) {
                    roles[p][at++] =
                        static_cast<std::uint8_t>((k + 1) << 1 | (WriteFromCache[k] == p));
                }
            }
        }
        std::uint8_t byRole[ProcessorCount] = {1, 2, 3, 4};
        std::sort(byRole, byRole + ProcessorCount,
                  [&](std::uint8_t a, std::uint8_t b) { return roles[a] < roles[b]; });
        for (std::uint8_t n = 0; n < ProcessorCount; ++n) {
            to.Processor[byRole[n]] = static_cast<std::uint8_t>(n + 1);
        }
        Key key;
        if (!Encode(to, key)) {
            return false;
        }
        if (first || key < best) {
            best = key;
            first = false;
        }
    } while (std::next_permutation(order.begin() + 1, order.begin() + 1 + blocks));
    return true;
}

std::vector<StressStep> Moves(std::uint8_t blocks) {
    std::vector<StressStep> moves;
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        for (std::uint8_t b = 1; b <= blocks; ++b) {
            for (const StepKind kind : {StepKind::Read, StepKind::Write, StepKind::Evict}) {
                moves.push_back({kind, p, b, 0});
            }
        }
        moves.push_back({StepKind::Clear, p, 0, 0});
    }
    moves.push_back({StepKind::Ticks, 1, 0, 1});
    return moves;
}

std::size_t TableLength(const Key& key) {
    std::size_t at = 0;
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        while (key[at] != 0) {
            ++at;
        }
        ++at;
    }
    return at;
}

// How many states and cache tables the reached ones stand for, renamings counted apart.
void CountRenamed(const std::unordered_set<Key, KeyHash>& reached, std::uint8_t blocks,
                  std::uint64_t& states, std::uint64_t& tables) {
    std::unordered_set<Key, KeyHash> allTables;
    states = 0;
    for (const Key& state : reached) {
        Decode(state);
        std::unordered_set<Key, KeyHash> renamed;
        std::array<std::uint8_t, BlockCount + 1> order{};
        for (std::uint8_t b = 0; b <= BlockCount; ++b) {
            order[b] = b;
        }
        do {
            std::uint8_t processors[ProcessorCount] = {1, 2, 3, 4};
            do {
                Renaming to{};
                std::copy(order.begin(), order.end(), to.Block);
                std::copy(processors, processors + ProcessorCount, to.Processor + 1);
                Key key;
                Encode(to, key);
                renamed.insert(key);
                Key table{};
                std::copy_n(key.begin(), TableLength(key), table.begin());
                allTables.insert(table);
            } while (std::next_permutation(processors, processors + ProcessorCount));
        } while (std::next_permutation(order.begin() + 1, order.begin() + 1 + blocks));
        states += renamed.size();
    }
    tables = allTables.size();
}

} // namespace

int main(int argc, char** argv) {
    unsigned blocks = 3;
    std::uint8_t protocol = protocolMesi;
    bool understood = true;
    for (int i = 1; i < argc && understood; i += 2) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--blocks") == 0 && hasValue) {
            blocks = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        } else if (std::strcmp(argv[i], "--protocol") == 0 && hasValue) {
            protocol = FindProtocol(argv[i + 1]);
        } else {
            understood = false;
        }
    }
    if (blocks < 1 || blocks > 4 || protocol == 0 || !understood) {
        std::fprintf(stderr, "usage: %s [--blocks N] [--protocol msi|mesi|moesi], N from 1 to 4\n",
                     argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const auto n = static_cast<std::uint8_t>(blocks);
    const std::vector<StressStep> moves = Moves(n);
    StepChecker checker(protocol);
    checker.Reset();
    Key key{};
    Canonical(n, key);
    std::unordered_set<Key, KeyHash> seen{key};
    std::unordered_set<Key, KeyHash> tables;
    std::deque<Key> frontier{key};
    std::uint64_t transitions = 0;
    while (!frontier.empty()) {
        const Key state = frontier.front();
        frontier.pop_front();
        if (seen.size() % (1u << 20) == 0) {
            std::fprintf(stderr, "%zu states reached, %zu to visit\n", seen.size(),
                         frontier.size());
        }
        Key table{};
        std::copy_n(state.begin(), TableLength(state), table.begin());
        tables.insert(table);
        for (const StressStep& move : moves) {
            Decode(state);
            checker.Adopt();
            StressStep step = move;
            if (move.Kind == StepKind::Ticks && BusyTicks > EvictionDelay) {
                step.Ticks = static_cast<std::uint8_t>(BusyTicks - EvictionDelay);
            }
            ++transitions;
            if (!checker.Run(step)) {
                Decode(state);
                std::printf("FAILED: %s from caches %s, queue %s, BusyTicks %u:\n%s\n",
                            FormatStep(step).c_str(), DescribeCaches().c_str(),
                            DescribeQueue().c_str(), BusyTicks, checker.Failure().c_str());
                return 1;
            }
            if (!Canonical(n, key)) {
                std::printf("FAILED: a state too large for its key after %s\n",
                            FormatStep(step).c_str());
                return 1;
            }
            if (seen.insert(key).second) {
                frontier.push_back(key);
            }
        }
    }
    std::uint64_t renamedStates = 0;
    std::uint64_t renamedTables = 0;
    CountRenamed(seen, n, renamedStates, renamedTables);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s, blocks 1..%u: %zu states reached (%zu cache tables) up to renaming processors "
                "and blocks, standing for %llu states (%llu cache tables); %llu transitions "
                "checked in %.2f s\n",
                std::string(ProtocolName(protocol)).c_str(), blocks, seen.size(), tables.size(),
                static_cast<unsigned long long>(renamedStates),
                static_cast<unsigned long long>(renamedTables),
                static_cast<unsigned long long>(transitions), seconds);
    return 0;
}
