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
    if (found == csModified) {
        return Others::Dirty;
    }
    if (IsOwner(found)) {
        return Others::Owned;
    }
    return IsValid(found) ? Others::Clean : Others::NoCopy;
}

// The first other cache, lowest processor first, whose copy is in one of the
// table's forwarding states; 0 if none.
std::uint8_t FindForwarder(const Machine& machine, const ProtocolTable& table, std::uint8_t p,
                           std::uint8_t b, std::uint8_t& line) {
    for (std::uint8_t q = 1; q <= ProcessorCount && !table.Forwarders.empty(); ++q) {
        const std::uint8_t e = q != p ? FindLine(machine.Caches, q, b) : 0;
        if (e != 0 && HasState(table.Forwarders, machine.Caches[q][e].State)) {
            line = e;
            return q;
        }
    }
    return 0;
}

// The row a read or write follows, and the lines it works on.
struct Match {
    const AccessRow* Row; // nullptr when the table has no row for the key
    std::uint8_t OwnLine;
    // The processor holding the block M, O or Sm, or the forwarder, when the
    // row asked; else 0.
    std::uint8_t Owner;
    std::uint8_t OwnerLine;
};

Match MatchAccess(const ProtocolTable& table, const Machine& machine, std::uint8_t p, bool read,
                  std::uint8_t b) {
    Match match{nullptr, FindLine(machine.Caches, p, b), 0, 0};
    const std::uint8_t own = OwnKey(machine.Caches[p][match.OwnLine].State);
    const auto op = static_cast<std::uint8_t>(read ? Operation::Read : Operation::Write);
    const auto* rows = table.AccessAt[op][own];
    std::uint8_t at = rows[static_cast<std::uint8_t>(Others::NotAsked)];
    if (at == 0) {
        std::uint8_t holder = 0;
        std::uint8_t holderLine = 0;
        Others found = ClassifyOthers(FindOwner(machine.Caches, b, holder, holderLine, p));
        if (found == Others::Dirty || found == Others::Owned) {
            match.Owner = holder;
            match.OwnerLine = holderLine;
        } else if (found == Others::Clean) {
            match.Owner = FindForwarder(machine, table, p, b, match.OwnerLine);
            found = match.Owner != 0 ? Others::Forwarded : found;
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
    case Sentence::R4:
    case Sentence::W5:
        Append(line, "Из кэша процессора");
        Append(line, x);
        Append(line, " блок №");
        Append(line, b);
        Append(line, " передан в кэш процессора");
        Append(line, p);
        Append(line, sentence == Sentence::W5 ? ", где модифицирован," : "");
        Append(line, " и записан в ОП");
        break;
    }
    return line;
}

// The update's own sentence: who sent the new word, which caches took it
// (`takers`, processor q as bit q - 1), and whether memory did.
Text UpdateText(Update update, std::uint8_t p, std::uint8_t takers, std::uint8_t b) {
    Text line{};
    Append(line, "Новые данные блока №");
    Append(line, b);
    Append(line, " из кэша процессора");
    Append(line, p);
    std::uint8_t count = 0;
    for (std::uint8_t q = 1; q <= ProcessorCount; ++q) {
        count += (takers >> (q - 1)) & 1U;
    }
    const bool memory = update == Update::CopiesAndMemory;
    if (count == 0) {
        // Sent all the same: a cache cannot know that no other holds the block.
        Append(line, memory ? " переданы в ОП; других копий нет"
                            : " переданы по шине, но других копий нет");
        return line;
    }
    Append(line, count == 1 ? " переданы в кэш процессора" : " переданы в кэши процессоров ");
    std::uint8_t said = 0;
    for (std::uint8_t q = 1; q <= ProcessorCount; ++q) {
        if (((takers >> (q - 1)) & 1U) == 0) {
            continue;
        }
        ++said;
        Append(line, said == 1 ? "" : said == count ? " и " : ", ");
        Append(line, q);
    }
    Append(line, memory ? " и в ОП" : "; ОП не обновлена");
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

void RunChange(Machine& machine, const ProtocolTable& table, Change change, const AccessRow& row,
               std::uint8_t p, const Match& match, std::uint8_t b) {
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
        machine.Caches[match.Owner][match.OwnerLine].State = table.SharedOwner;
        break;
    case Change::OthersBecome:
        SetCopiesState(machine.Caches, b, row.OthersBecome, p);
        break;
    case Change::SenderShares:
        machine.Caches[match.Owner][match.OwnerLine].State = table.CleanShared;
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
    case Bus::CacheToCacheWritingBack:
        Queue(machine, result, {0, owner, b});
        Queue(machine, result, {p, owner, b});
        result.Parts[owner - 1] |= partWroteBack | partSupplied;
        break;
    }
}

void Access(const ProtocolTable& table, Machine& machine, std::uint8_t p, bool read,
            std::uint8_t block, StepResult& result) {
    if (machine.BusyTicks != 0) {
        result.Refused = true;
        Append(result.Caption, "блок ");
        Append(result.Caption, block);
        return;
    }
    if (block < 1 || block > BlockCount) {
        return;
    }
    const Match match = MatchAccess(table, machine, p, read, block);
    result.OwnState = machine.Caches[p][match.OwnLine].State;
    if (match.Row == nullptr) {
        return; // a line in a state the protocol lacks; the self-check names it
    }
    const AccessRow& row = *match.Row;
    result.Rule = row.Rule;
    result.Owner = match.Owner;
    machine.BusyTicks = AccessDelay;
    for (const Change change : row.Changes) {
        RunChange(machine, table, change, row, p, match, block);
    }
    QueueTraffic(machine, result, row.Traffic, p, match.Owner, block);
    if (row.Updates != Update::None) {
        // The word goes out from the writer's cache: reader and writer are both the writer.
        Queue(machine, result, {p, p, block});
    }
    if (row.Logged != Sentence::None) {
        Say(result, SentenceText(row.Logged, p, match.Owner, block));
    }
    if (row.Updates != Update::None) {
        std::uint8_t takers = 0;
        for (std::uint8_t q = 1; q <= ProcessorCount; ++q) {
            const std::uint8_t e = q != p ? FindLine(machine.Caches, q, block) : 0;
            takers |= IsValid(machine.Caches[q][e].State) ? 1U << (q - 1) : 0U;
        }
        Say(result, UpdateText(row.Updates, p, takers, block));
    }
}

// What stays of the block in the other caches once the line in `own` goes.
Remaining ClassifyRemaining(const ProtocolTable& table, const CacheRows& caches, std::uint8_t own,
                            std::uint8_t block) {
    std::uint8_t counts[StateCodeCount];
    CountStates(caches, block, counts);
    --counts[own]; // the removed line is counted
    if (counts[table.SharedOwner] != 0) {
        return Remaining::Owner;
    }
    std::uint8_t valid = 0;
    std::uint8_t clean = counts[table.CleanShared];
    for (std::uint8_t state = 0; state < StateCodeCount; ++state) {
        valid += IsValid(state) ? counts[state] : 0;
        clean +=
            state != table.CleanShared && HasState(table.Forwarders, state) ? counts[state] : 0;
    }
    return valid == 1 && clean == 1 ? Remaining::OneShared : Remaining::Other;
}

// The row for removing the block from the processor's cache; nullptr when the
// table has none, for a line in a state the protocol lacks.
const EvictionRow* MatchEviction(const ProtocolTable& table, const Machine& machine, std::uint8_t p,
                                 std::uint8_t line, std::uint8_t block) {
    std::uint8_t own = machine.Caches[p][line].State;
    own = own < StateCodeCount ? own : csEmpty; // an unknown code: nothing to remove
    const auto* rows = table.EvictionAt[own];
    std::uint8_t at = rows[static_cast<std::uint8_t>(Remaining::NotAsked)];
    if (at == 0 && own != csEmpty) {
        at = rows[static_cast<std::uint8_t>(ClassifyRemaining(table, machine.Caches, own, block))];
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
std::uint8_t Evict(const ProtocolTable& table, Machine& machine, std::uint8_t p, std::uint8_t block,
                   StepResult& result) {
    const std::uint8_t victim = FindLine(machine.Caches, p, block);
    const EvictionRow* row = MatchEviction(table, machine, p, victim, block);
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

void Clear(const ProtocolTable& table, Machine& machine, std::uint8_t p, StepResult& result) {
    for (std::uint8_t n = 0; n < LineCount && machine.Caches[p][1].Block != 0; ++n) {
        Removal& removal = result.Removals[result.RemovalCount++];
        removal.Block = machine.Caches[p][1].Block;
        removal.Before = BlockStates(machine.Caches, removal.Block);
        removal.Rule = Evict(table, machine, p, removal.Block, result);
    }
}

// Each other cache's part that its states tell; `updated` when the step sent
// its word to every other valid copy.
void TellParts(std::uint8_t p, bool updated, StepResult& result) {
    for (std::uint8_t q = 1; q <= ProcessorCount; ++q) {
        const std::uint8_t before = result.Before[q - 1];
        const std::uint8_t after = result.After[q - 1];
        if (q == p || !IsValid(before)) {
            continue;
        }
        if (updated && IsValid(after)) {
            result.Parts[q - 1] |= partUpdated;
        }
        if (before != after) {
            result.Parts[q - 1] |= IsValid(after) ? partRestated : partInvalidated;
        }
    }
}

} // namespace

void StepUnder(const ProtocolTable& table, Machine& machine, const Request& request,
               StepResult& result) {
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
        Access(table, machine, p, request.Kind == Act::Read, block, result);
        break;
    case Act::Evict:
        result.Rule = Evict(table, machine, p, block, result);
        break;
    case Act::Clear:
        Clear(table, machine, p, result);
        break;
    }
    result.After = result.Refused ? result.Before : BlockStates(machine.Caches, block);
    bool updated = false;
    for (std::uint8_t i = 0; i < result.TransferCount; ++i) {
        updated = updated || KindOf(result.Transfers[i]) == TransferKind::Update;
    }
    TellParts(p, updated, result);
}

void Step(Machine& machine, const Request& request, StepResult& result) {
    StepUnder(TableOf(machine.Protocol), machine, request, result);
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
