// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A step finds its row of the machine's protocol in one look (the table's
// index) and runs it as the row says: reads and writes by their changes,
// removals by their outcome.
#include "step.h"

#include "busy_countdown.h"
#include "protocol.h"
#include "protocol_table.h"

namespace {

// A line that is absent, or Invalid, is a miss.
std::uint8_t OwnKey(std::uint8_t state) {
    return IsValid(state) ? state : csInvalid;
}

Others ClassifyOthers(std::uint8_t found) {
    switch (found) {
    case csModified:
        return Others::Dirty;
    case csOwned:
        return Others::Owned;
    case csExclusive:
    case csShared:
        return Others::Clean;
    default:
        return Others::NoCopy;
    }
}

// The row a read or write follows, and the lines it works on.
struct Match {
    const AccessRow* Row; // nullptr when the table has no row for the key
    std::uint8_t OwnLine;
    std::uint8_t Owner; // the processor holding the block M or O, when the row asked; else 0
    std::uint8_t OwnerLine;
};

Match MatchAccess(const Machine& machine, std::uint8_t p, bool read, std::uint8_t b) {
    const ProtocolTable& table = TableOf(machine.Protocol);
    Match match{nullptr, FindLine(machine.Caches, p, b), 0, 0};
    const std::uint8_t own = OwnKey(machine.Caches[p][match.OwnLine].State);
    const auto op = static_cast<std::uint8_t>(read ? Operation::Read : Operation::Write);
    const auto* rows = table.AccessAt[op][own];
    std::uint8_t at = rows[static_cast<std::uint8_t>(Others::NotAsked)];
    if (at == 0) {
        std::uint8_t holder = 0;
        std::uint8_t holderLine = 0;
        const Others found = ClassifyOthers(FindOwner(machine.Caches, b, holder, holderLine));
        if (found == Others::Dirty || found == Others::Owned) {
            match.Owner = holder;
            match.OwnerLine = holderLine;
        }
        at = rows[static_cast<std::uint8_t>(found)];
    }
    match.Row = at != 0 ? &table.Access[at - 1] : nullptr;
    return match;
}

// Joins the sentence's pieces; p the requester, x the owner.
Text SentenceText(Sentence sentence, std::uint8_t p, std::uint8_t x, std::uint8_t b) {
    Text line{};
    switch (sentence) {
    case Sentence::None:
        break;
    case Sentence::R1:
        Append(line, "В кэш процессора");
        Append(line, p);
        Append(line, " записан блок №");
        Append(line, b);
        break;
    case Sentence::R2:
        Append(line, "Из кэша процессора");
        Append(line, x);
        Append(line, " блок №");
        Append(line, b);
        Append(line, " записан в ОП, а из ОП записан в кэш процессора");
        Append(line, p);
        break;
    case Sentence::R3:
    case Sentence::W4:
        Append(line, "Из кэша процессора");
        Append(line, x);
        Append(line, " блок №");
        Append(line, b);
        Append(line, " передан в кэш процессора");
        Append(line, p);
        Append(line, sentence == Sentence::W4 ? " и модифицирован там" : "");
        break;
    case Sentence::W1:
        Append(line, "В кэш процессора");
        Append(line, p);
        Append(line, " записан и модифицирован блок №");
        Append(line, b);
        break;
    case Sentence::W2:
        Append(line, "Из кэша процессора");
        Append(line, x);
        Append(line, " блок №");
        Append(line, b);
        Append(line, " записан в ОП, а из ОП в кэш процессора");
        Append(line, p);
        Append(line, " и модифицирован там");
        break;
    case Sentence::W3:
        Append(line, "В кэше процессора");
        Append(line, p);
        Append(line, " модифицирован блок №");
        Append(line, b);
        break;
    }
    return line;
}

void Say(StepResult& result, const Text& line) {
    if (result.SentenceCount < LineCount) {
        result.Sentences[result.SentenceCount++] = line;
    }
}

void Queue(Machine& machine, StepResult& result, Transfer transfer) {
    if (AppendTransfer(machine.Queue, transfer) && result.TransferCount < QueueCapacity) {
        result.Transfers[result.TransferCount++] = transfer;
    }
}

void RunChange(Machine& machine, Change change, const AccessRow& row, std::uint8_t p,
               const Match& match, std::uint8_t b) {
    switch (change) {
    case Change::None:
        break;
    case Change::InvalidateCopies:
        SetCopiesState(machine.Caches, b, csInvalid);
        break;
    case Change::PlaceLine:
        PlaceLine(machine.Caches, p, row.End, b);
        break;
    case Change::UpgradeOwnLine:
        machine.Caches[p][match.OwnLine].State = row.End;
        break;
    case Change::ShareCopies:
        // After a Modified owner, its line is the only other valid copy.
        SetCopiesState(machine.Caches, b, csShared);
        break;
    case Change::OwnerOwns:
        machine.Caches[match.Owner][match.OwnerLine].State = csOwned;
        break;
    }
}

void QueueTraffic(Machine& machine, StepResult& result, Bus traffic, std::uint8_t p,
                  std::uint8_t owner, std::uint8_t b) {
    switch (traffic) {
    case Bus::None:
    case Bus::Upgrade:
    case Bus::WriteBack:
        break;
    case Bus::FlushThenRead:
        Queue(machine, result, {0, owner, b});
        Queue(machine, result, {p, 0, b});
        result.Parts[owner - 1] |= partWroteBack;
        break;
    case Bus::Read:
    case Bus::ReadForOwnership:
        Queue(machine, result, {p, 0, b});
        break;
    case Bus::CacheToCache:
        Queue(machine, result, {p, owner, b});
        result.Parts[owner - 1] |= partSupplied;
        break;
    }
}

void Access(Machine& machine, std::uint8_t p, bool read, std::uint8_t block, StepResult& result) {
    if (machine.BusyTicks != 0) {
        result.Refused = true;
        Append(result.Caption, "блок ");
        Append(result.Caption, block);
        return;
    }
    if (block < 1 || block > BlockCount) {
        return;
    }
    const Match match = MatchAccess(machine, p, read, block);
    result.OwnState = machine.Caches[p][match.OwnLine].State;
    if (match.Row == nullptr) {
        return; // a line in a state the protocol lacks; the self-check names it
    }
    const AccessRow& row = *match.Row;
    result.Rule = row.Rule;
    result.Owner = match.Owner;
    machine.BusyTicks = AccessDelay;
    for (const Change change : row.Changes) {
        RunChange(machine, change, row, p, match, block);
    }
    QueueTraffic(machine, result, row.Traffic, p, match.Owner, block);
    if (row.Logged != Sentence::None) {
        Say(result, SentenceText(row.Logged, p, match.Owner, block));
    }
}

// What stays of the block in the other caches once the line in `own` goes.
Remaining ClassifyRemaining(const CacheRows& caches, std::uint8_t own, std::uint8_t block) {
    std::uint8_t counts[StateCodeCount];
    CountStates(caches, block, counts);
    --counts[own]; // the removed line is counted
    if (counts[csOwned] != 0) {
        return Remaining::Owner;
    }
    return counts[csShared] == 1 ? Remaining::OneShared : Remaining::Other;
}

// The row for removing the block from the processor's cache; nullptr when the
// table has none, for a line in a state the protocol lacks.
const EvictionRow* MatchEviction(const Machine& machine, std::uint8_t p, std::uint8_t line,
                                 std::uint8_t block) {
    const ProtocolTable& table = TableOf(machine.Protocol);
    std::uint8_t own = machine.Caches[p][line].State;
    own = own < StateCodeCount ? own : csEmpty; // an unknown code: nothing to remove
    const auto* rows = table.EvictionAt[own];
    std::uint8_t at = rows[static_cast<std::uint8_t>(Remaining::NotAsked)];
    if (at == 0 && own != csEmpty) {
        at = rows[static_cast<std::uint8_t>(ClassifyRemaining(machine.Caches, own, block))];
    }
    return at != 0 ? &table.Eviction[at - 1] : nullptr;
}

// Line `victim` takes the next entry, and so on down; line 12 takes the empty guard.
void CloseGap(CacheRows& caches, std::uint8_t p, std::uint8_t victim) {
    for (std::uint8_t j = victim; j <= LineCount; ++j) {
        caches[p][j] = caches[p][j + 1];
    }
}

// Returns the rule taken, 0 when none.
std::uint8_t Evict(Machine& machine, std::uint8_t p, std::uint8_t block, StepResult& result) {
    const std::uint8_t victim = FindLine(machine.Caches, p, block);
    const EvictionRow* row = MatchEviction(machine, p, victim, block);
    if (row == nullptr) {
        return 0;
    }
    if (row->Own == csEmpty) {
        // Nothing changes, unless the cache is full; then the countdown
        // restarts all the same.
        if (IsFull(machine.Caches, p)) {
            machine.BusyTicks = EvictionDelay;
        }
        return row->Rule;
    }
    Text line{};
    Append(line, "Из кэша процессора");
    Append(line, p);
    Append(line, " удалён блок №");
    Append(line, block);
    Say(result, line);
    if (row->OtherCopies == Copies::LoneExclusive) {
        // The removed line takes E too, and goes.
        SetCopiesState(machine.Caches, block, csExclusive);
    }
    if (row->Traffic == Bus::WriteBack) {
        Queue(machine, result, {0, p, block});
        result.Parts[p - 1] |= partWroteBack;
    }
    CloseGap(machine.Caches, p, victim);
    machine.BusyTicks = EvictionDelay;
    return row->Rule;
}

void Clear(Machine& machine, std::uint8_t p, StepResult& result) {
    for (std::uint8_t n = 0; n < LineCount && machine.Caches[p][1].Block != 0; ++n) {
        Removal& removal = result.Removals[result.RemovalCount++];
        removal.Block = machine.Caches[p][1].Block;
        removal.Before = BlockStates(machine.Caches, removal.Block);
        removal.Rule = Evict(machine, p, removal.Block, result);
    }
    result.Parts = {};
}

// Each other cache's part that its states tell.
void TellParts(std::uint8_t p, StepResult& result) {
    for (std::uint8_t q = 1; q <= ProcessorCount; ++q) {
        const std::uint8_t before = result.Before[q - 1];
        const std::uint8_t after = result.After[q - 1];
        if (q == p || !IsValid(before) || before == after) {
            continue;
        }
        result.Parts[q - 1] |= IsValid(after) ? partRestated : partInvalidated;
    }
}

} // namespace

void Step(Machine& machine, const Request& request, StepResult& result) {
    result.Refused = false;
    result.Rule = 0;
    result.Owner = 0;
    result.OwnState = csEmpty;
    result.Parts = {};
    result.TransferCount = 0;
    result.SentenceCount = 0;
    result.RemovalCount = 0;
    result.Caption.Length = 0;
    const std::uint8_t p = ValidProcessor(request.Processor);
    const std::uint8_t block = request.Kind != Act::Clear ? request.Block : 0;
    result.Before = BlockStates(machine.Caches, block);
    switch (request.Kind) {
    case Act::Read:
    case Act::Write:
        Access(machine, p, request.Kind == Act::Read, block, result);
        break;
    case Act::Evict:
        result.Rule = Evict(machine, p, block, result);
        break;
    case Act::Clear:
        Clear(machine, p, result);
        break;
    }
    result.After = result.Refused ? result.Before : BlockStates(machine.Caches, block);
    TellParts(p, result);
}

StepResult Step(Machine& machine, const Request& request) {
    StepResult result{};
    Step(machine, request, result);
    return result;
}

std::uint8_t InvalidatedCopies(const StepResult& result) {
    std::uint8_t copies = 0;
    for (const std::uint8_t part : result.Parts) {
        copies += (part & partInvalidated) != 0 ? 1 : 0;
    }
    return copies;
}

void Settle(Machine& machine) {
    ResetTransferQueue(machine.Queue);
    machine.BusyTicks = 0;
}
