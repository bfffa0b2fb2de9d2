// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The random tester: random clicks on the model with random runs of ticks
// between them, every step checked by StepChecker. Runs in episodes that each
// start from the empty model, so that a failure replays and shrinks on its own.
//
//   mesi_random_steps [--seed N] [--steps N]   N clicks from the seed (default 250000)
//   mesi_random_steps --replay "r1:5 t* c1"    one step list, printing the state after each
//   ... --protocol msi|mesi|moesi              under that protocol (default mesi)
//
// A failure prints the seed, the episode, and its steps shortened to the fewest
// that still fail, in the form --replay takes.
#include "shrink_steps.h"
#include "step_checker.h"
#include "step_notation.h"

#include "cache_notation.h"
#include "fake_window.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "protocol.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::uint8_t protocol = protocolMesi; // of every checker this run makes

// splitmix64: the same numbers from a seed with every compiler and library.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint8_t Below(std::uint64_t n) { return static_cast<std::uint8_t>(Next() % n); }
    bool Chance(unsigned percent) { return Below(100) < percent; }
    // An index into `weights`, each drawn in proportion to its weight.
    template <std::size_t N> std::uint8_t Pick(const std::array<unsigned, N>& weights) {
        unsigned total = 0;
        for (unsigned w : weights) {
            total += w;
        }
        unsigned roll = static_cast<unsigned>(Next() % total);
        std::uint8_t i = 0;
        while (roll >= weights[i]) {
            roll -= weights[i++];
        }
        return i;
    }

  private:
    std::uint64_t state_;
};

// How one episode clicks. Small working sets pile up Shared and Invalid copies;
// a hoarding processor that writes everything fills its cache with Modified
// lines, and a clear with no tick after it then fills the queue.
struct Style {
    std::array<std::uint8_t, BlockCount> Blocks; // the working set is the first BlockChoices
    std::uint8_t BlockChoices;
    std::uint8_t Focus; // the processor most clicks go to
    unsigned FocusPercent;
    std::array<unsigned, 4> Kinds; // read, write, evict, clear
    std::array<unsigned, 5> Runs;  // tick runs after a click: none, one, a few, twenty, until idle
    unsigned QueueBursts;          // percent of clicks that start AddQueueBurst
    unsigned StaleBursts;          // percent of clicks that start AddStaleBurst
};

Style ChooseStyle(Random& random) {
    Style style{};
    for (std::uint8_t b = 0; b < BlockCount; ++b) {
        style.Blocks[b] = static_cast<std::uint8_t>(b + 1);
    }
    style.Focus = static_cast<std::uint8_t>(random.Below(ProcessorCount) + 1);
    if (random.Chance(30)) { // hoarding
        style.BlockChoices = BlockCount;
        style.FocusPercent = 85;
        style.Kinds = {15, 70, 5, 10};
        style.Runs = {40, 5, 5, 5, 45};
        style.QueueBursts = 2;
        return style;
    }
    for (std::uint8_t b = BlockCount - 1; b > 0; --b) {
        std::swap(style.Blocks[b], style.Blocks[random.Below(b + 1)]);
    }
    constexpr std::uint8_t workingSets[] = {2, 3, 4, 6, 12, 12};
    style.BlockChoices = workingSets[random.Below(std::size(workingSets))];
    style.FocusPercent = 25 + random.Below(50);
    style.Kinds = {40, 35, 20, 5};
    style.Runs = {20, 15, 15, 10, 40};
    style.StaleBursts = 1;
    return style;
}

// One click and the tick run after it (none, one, a few, twenty or until idle).
void AddClick(Random& random, const Style& style, std::vector<StressStep>& steps) {
    const std::uint8_t p = random.Chance(style.FocusPercent)
                               ? style.Focus
                               : static_cast<std::uint8_t>(random.Below(ProcessorCount) + 1);
    const std::uint8_t block = style.Blocks[random.Below(style.BlockChoices)];
    constexpr StepKind kinds[] = {StepKind::Read, StepKind::Write, StepKind::Evict,
                                  StepKind::Clear};
    const StepKind kind = kinds[random.Pick(style.Kinds)];
    steps.push_back({kind, p, kind == StepKind::Clear ? std::uint8_t{0} : block, 0});
    constexpr std::uint8_t runs[] = {0, 1, 0, ShowTicks, UntilIdle};
    const std::uint8_t run = random.Pick(style.Runs);
    const std::uint8_t ticks =
        run == 2 ? static_cast<std::uint8_t>(2 + random.Below(4)) : runs[run];
    if (ticks != 0) {
        steps.push_back({StepKind::Ticks, 1, 0, ticks});
    }
}

std::uint8_t OtherThan(Random& random, std::uint8_t p) {
    return static_cast<std::uint8_t>((p + random.Below(ProcessorCount - 1)) % ProcessorCount + 1);
}

std::array<std::uint8_t, BlockCount> Shuffled(Random& random) {
    std::array<std::uint8_t, BlockCount> blocks{};
    for (std::uint8_t b = 0; b < BlockCount; ++b) {
        blocks[b] = static_cast<std::uint8_t>(b + 1);
    }
    for (std::uint8_t b = BlockCount - 1; b > 0; --b) {
        std::swap(blocks[b], blocks[random.Below(b + 1)]);
    }
    return blocks;
}

// Bursts: short scripts, random in their blocks and timing, to the corners that
// random clicks seldom reach. Each returns how many clicks it added.
//
// The longest queue: the focus writes every block, another processor takes one
// of them Modified, the focus writes it back, and clears its twelve Modified
// lines before the timer has shown much.
std::uint64_t AddQueueBurst(Random& random, std::uint8_t focus, std::vector<StressStep>& steps) {
    const std::uint8_t other = OtherThan(random, focus);
    const std::uint8_t taken = static_cast<std::uint8_t>(random.Below(BlockCount) + 1);
    for (const std::uint8_t block : Shuffled(random)) {
        steps.push_back({StepKind::Write, focus, block, 0});
        steps.push_back({StepKind::Ticks, 1, 0, UntilIdle});
    }
    steps.push_back({StepKind::Write, other, taken, 0});
    steps.push_back({StepKind::Ticks, 1, 0, UntilIdle});
    steps.push_back({StepKind::Write, focus, taken, 0});
    const std::uint8_t ticks = random.Below(3) * 10; // before, between or after the two transfers
    if (ticks != 0) {
        steps.push_back({StepKind::Ticks, 1, 0, ticks});
    }
    steps.push_back({StepKind::Clear, focus, 0, 0});
    return BlockCount + 3;
}

// A full cache that lacks a block: the focus, emptied, reads every block and
// another processor then writes each; a new read lands on line 1, which held
// another block, and an eviction of that block scans all twelve lines in vain.
std::uint64_t AddStaleBurst(Random& random, std::uint8_t focus, std::vector<StressStep>& steps) {
    const std::uint8_t other = OtherThan(random, focus);
    const auto order = Shuffled(random);
    steps.push_back({StepKind::Clear, focus, 0, 0});
    steps.push_back({StepKind::Ticks, 1, 0, UntilIdle});
    for (const StepKind kind : {StepKind::Read, StepKind::Write}) {
        for (const std::uint8_t block : order) {
            steps.push_back({kind, kind == StepKind::Read ? focus : other, block, 0});
            steps.push_back({StepKind::Ticks, 1, 0, UntilIdle});
        }
    }
    steps.push_back({StepKind::Read, focus, order[1 + random.Below(BlockCount - 1)], 0});
    steps.push_back({StepKind::Ticks, 1, 0, random.Chance(50) ? UntilIdle : std::uint8_t{1}});
    steps.push_back({StepKind::Evict, focus, order[0], 0});
    return 2 * BlockCount + 3;
}

// Runs the list from the empty model; on failure `at` is the failing step.
bool Replay(const std::vector<StressStep>& steps, StepChecker& checker, std::size_t& at) {
    checker.Reset();
    for (at = 0; at < steps.size(); ++at) {
        if (!checker.Run(steps[at])) {
            return false;
        }
    }
    return true;
}

bool Fails(const std::vector<StressStep>& steps) {
    StepChecker checker(protocol);
    std::size_t at = 0;
    return !Replay(steps, checker, at);
}

void ReportFailure(std::uint64_t seed, std::uint64_t episode, std::vector<StressStep> steps,
                   std::size_t at, const std::string& failure) {
    std::printf("FAILED: seed %llu, episode %llu, step %zu of %zu: %s\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(episode),
                at + 1, steps.size(), failure.c_str());
    steps.resize(at + 1);
    const std::vector<StressStep> shortest = ShrinkSteps(steps, Fails);
    StepChecker checker(protocol);
    std::size_t shortAt = 0;
    Replay(shortest, checker, shortAt);
    std::printf("shortened to %zu steps: %s\n  which fail with: %s\n", shortest.size(),
                FormatSteps(shortest).c_str(), checker.Failure().c_str());
    std::printf("replay: mesi_random_steps --protocol %s --replay \"%s\"\n",
                std::string(ProtocolName(protocol)).c_str(), FormatSteps(shortest).c_str());
}

int RunSeed(std::uint64_t seed, std::uint64_t clicks) {
    const auto start = std::chrono::steady_clock::now();
    Random random(seed);
    Coverage reached;
    std::vector<StressStep> steps;
    std::uint64_t done = 0;
    for (std::uint64_t episode = 1; done < clicks; ++episode) {
        const Style style = ChooseStyle(random);
        const std::uint64_t length =
            std::min<std::uint64_t>(50 + random.Below(200) * 5, clicks - done);
        steps.clear();
        std::uint64_t n = 0;
        while (n < length) {
            if (random.Chance(style.QueueBursts)) {
                n += AddQueueBurst(random, style.Focus, steps);
            } else if (random.Chance(style.StaleBursts)) {
                n += AddStaleBurst(random, style.Focus, steps);
            } else {
                AddClick(random, style, steps);
                ++n;
            }
        }
        done += n;
        StepChecker checker(protocol);
        std::size_t at = 0;
        if (!Replay(steps, checker, at)) {
            ReportFailure(seed, episode, steps, at, checker.Failure());
            return 1;
        }
        reached.Add(checker.Reached());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s, seed %llu: %llu clicks (%llu steps, %llu ticks) in %.2f s\n",
                std::string(ProtocolName(protocol)).c_str(), static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(done),
                static_cast<unsigned long long>(reached.Steps),
                static_cast<unsigned long long>(reached.Ticks), seconds);
    std::printf("  accesses accepted %llu, refused %llu; evictions %llu, %llu of them during a "
                "show\n",
                static_cast<unsigned long long>(reached.AcceptedAccesses),
                static_cast<unsigned long long>(reached.RefusedAccesses),
                static_cast<unsigned long long>(reached.Evictions),
                static_cast<unsigned long long>(reached.EvictionsOnShow));
    std::printf("  steps ending with a full cache %llu; vain scans of a full cache %llu; with the "
                "queue at its capacity of %u: %llu; longest queue %u\n",
                static_cast<unsigned long long>(reached.FullCaches),
                static_cast<unsigned long long>(reached.FullScans), QueueCapacity,
                static_cast<unsigned long long>(reached.QueueAtCapacity), reached.LongestQueue);
    // A run of CI's length must still reach the corners the bursts aim at. The
    // longest queue is a write-back and a read, then twelve write-backs; where
    // an owner sends the block itself, an access queues one transfer, not two.
    const std::uint8_t longest =
        SendsCacheToCache(TableOf(protocol)) ? QueueCapacity - 1 : QueueCapacity;
    const bool farEnough = reached.LongestQueue == longest && reached.FullScans != 0 &&
                           reached.EvictionsOnShow != 0 && reached.RefusedAccesses != 0;
    if (clicks >= 100000 && !farEnough) {
        std::printf("FAILED: the clicks no longer reach the longest queue (%u), a vain scan of a "
                    "full cache, an eviction during a show and a refused access\n",
                    longest);
        return 1;
    }
    return 0;
}

int RunReplay(const char* text) {
    std::vector<StressStep> steps;
    std::string error;
    if (!ParseSteps(text, steps, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    StepChecker checker(protocol);
    checker.Reset();
    for (const StressStep& step : steps) {
        const bool passed = checker.Run(step);
        std::printf("%-6s caches %s; queue %s; BusyTicks %u\n", FormatStep(step).c_str(),
                    DescribeCaches().c_str(), DescribeQueue().c_str(), BusyTicks);
        if (!passed) {
            std::printf("FAILED: %s\n", checker.Failure().c_str());
            return 1;
        }
    }
    for (const std::string& line : Fake.History) {
        std::printf("history: %s\n", line.c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = 1;
    std::uint64_t clicks = 250000;
    const char* replay = nullptr;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--steps") == 0 && hasValue) {
            clicks = std::strtoull(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--replay") == 0 && hasValue) {
            replay = argv[++i];
        } else if (std::strcmp(argv[i], "--protocol") == 0 && hasValue &&
                   FindProtocol(argv[i + 1]) != 0) {
            protocol = FindProtocol(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: %s [--protocol msi|mesi|moesi] [--seed N] [--steps N] | "
                         "--replay \"steps\"\n",
                         argv[0]);
            return 2;
        }
    }
    return replay != nullptr ? RunReplay(replay) : RunSeed(seed, clicks);
}
