// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Evictions: the eviction row of the protocol in use (protocol.h) for the
// removed line's state and, where that does not decide, for what stays in
// the other caches, run as the row says.
#include "block_eviction.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "protocol.h"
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

// What stays of the block in the other caches once the line in `own` goes.
Remaining ClassifyRemaining(std::uint8_t own, std::uint8_t block) {
    std::uint8_t counts[StateCodeCount];
    CountStates(block, counts);
    --counts[own]; // the removed line is counted
    if (counts[csOwned] != 0) {
        return Remaining::Owner;
    }
    return counts[csShared] == 1 ? Remaining::OneShared : Remaining::Other;
}

// The row for removing the block from the processor's cache; nullptr when the
// table has none, for a line in a state the protocol lacks.
const EvictionRow* MatchRow(std::uint8_t processor, std::uint8_t block) {
    const ProtocolTable& table = TableInUse();
    std::uint8_t own = Caches[processor][FindLine(processor, block)].State;
    own = own < StateCodeCount ? own : csEmpty; // an unknown code: nothing to remove
    const auto* rows = table.EvictionAt[own];
    std::uint8_t at = rows[static_cast<std::uint8_t>(Remaining::NotAsked)];
    if (at == 0 && own != csEmpty) {
        at = rows[static_cast<std::uint8_t>(ClassifyRemaining(own, block))];
    }
    return at != 0 ? &table.Eviction[at - 1] : nullptr;
}

} // namespace

std::uint8_t EvictionRule(std::uint8_t processor, std::uint8_t block) {
    const EvictionRow* row = MatchRow(processor, block);
    return row != nullptr ? row->Rule : 0;
}

void EvictBlock(std::uint8_t block) {
    const std::uint8_t p = ValidProcessor(SelectedProcessor());
    const std::uint8_t victim = FindLine(p, block);
    const EvictionRow* row = MatchRow(p, block);
    if (row == nullptr) {
        return;
    }
    if (row->Own == csEmpty) {
        // Nothing changes, unless the cache is full; then the countdown
        // restarts all the same.
        if (IsFull(p)) {
            BusyTicks = EvictionDelay;
        }
        return;
    }

    LogEviction(p, block);
    if (row->OtherCopies == Copies::LoneExclusive) {
        // The removed line takes E too, and goes.
        SetCopiesState(block, csExclusive);
    }
    if (row->Traffic == Bus::WriteBack) {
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
