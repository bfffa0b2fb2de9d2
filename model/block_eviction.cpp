// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "block_eviction.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "protocol_rules.h"
#include "text.h"
#include "transfer_queue.h"
#include "window_port.h"

namespace {

void LogEviction(std::uint8_t p, std::uint8_t block) {
    Text line{};
    Append(line, "Из кэша процессора");
    Append(line, p);
    Append(line, " удалён блок №");
    Append(line, block);
    AppendHistory(View(line));
}

// Line `victim` takes the next entry, and so on down; line 12 takes the empty guard.
void CloseGap(std::uint8_t p, std::uint8_t victim) {
    for (std::uint8_t j = victim; j <= LineCount; ++j) {
        Caches[p][j] = Caches[p][j + 1];
    }
}

} // namespace

std::uint8_t EvictionRule(std::uint8_t processor, std::uint8_t block) {
    const std::uint8_t victim = FindLine(processor, block);
    switch (Caches[processor][victim].State) {
    case csModified:
        return ruleEvictModified;
    case csExclusive:
        return ruleEvictExclusive;
    case csShared:
        // The victim is counted; when one other copy stays, it becomes the only one.
        return CountCopies(block, csShared) == 2 ? ruleEvictSharedLastTwo : ruleEvictShared;
    case csInvalid:
        return ruleEvictInvalid;
    default:
        return ruleEvictNotHeld;
    }
}

void EvictBlock(std::uint8_t block) {
    const std::uint8_t p = ValidProcessor(SelectedProcessor());
    const std::uint8_t victim = FindLine(p, block);
    const std::uint8_t rule = EvictionRule(p, block);
    if (rule == ruleEvictNotHeld) {
        // Nothing changes, unless the cache is full; then the countdown
        // restarts all the same.
        if (IsFull(p)) {
            BusyTicks = EvictionDelay;
        }
        return;
    }

    LogEviction(p, block);
    if (rule == ruleEvictSharedLastTwo) {
        SetCopiesState(block, csExclusive);
    } else if (RuleWritesBack(rule)) {
        AppendTransfer({0, p, block});
    }
    CloseGap(p, victim);
    BusyTicks = EvictionDelay;
}

void ClearCache() {
    const std::uint8_t p = ValidProcessor(SelectedProcessor());
    for (std::uint8_t n = 0; n < LineCount && Caches[p][1].Block != 0; ++n) {
        EvictBlock(Caches[p][1].Block);
    }
}
