// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads and writes: the row of the protocol in use (protocol.h) for the step's
// key, found in one look, and run as the row says. The rows, and where this
// program departs from the textbooks' tables, are in mesi_table.h,
// msi_table.h and moesi_table.h.
#include "block_access.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "protocol.h"
#include "transfer_queue.h"
#include "window_port.h"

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

// The row a step follows, and the lines it works on.
struct Match {
    const AccessRow* Row; // nullptr when the table has no row for the key
    std::uint8_t OwnLine;
    std::uint8_t Owner; // the processor holding the block M or O, when the row asked; else 0
    std::uint8_t OwnerLine;
};

Match MatchRow(std::uint8_t p, bool read, std::uint8_t b) {
    const ProtocolTable& table = TableInUse();
    Match match{nullptr, FindLine(p, b), 0, 0};
    const std::uint8_t own = OwnKey(Caches[p][match.OwnLine].State);
    const auto op = static_cast<std::uint8_t>(read ? Operation::Read : Operation::Write);
    const auto* rows = table.AccessAt[op][own];
    std::uint8_t at = rows[static_cast<std::uint8_t>(Others::NotAsked)];
    if (at == 0) {
        std::uint8_t holder = 0;
        std::uint8_t holderLine = 0;
        const Others found = ClassifyOthers(FindOwner(b, holder, holderLine));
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
void LogSentence(Sentence sentence, std::uint8_t p, std::uint8_t x, std::uint8_t b) {
    Text line{};
    switch (sentence) {
    case Sentence::None:
        return;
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
    AppendHistory(View(line));
}

void RunChange(Change change, const AccessRow& row, std::uint8_t p, const Match& match,
               std::uint8_t b) {
    switch (change) {
    case Change::None:
        break;
    case Change::InvalidateCopies:
        SetCopiesState(b, csInvalid);
        break;
    case Change::PlaceLine:
        PlaceLine(p, row.End, b);
        break;
    case Change::UpgradeOwnLine:
        Caches[p][match.OwnLine].State = row.End;
        break;
    case Change::ShareCopies:
        // After a Modified owner, its line is the only other valid copy.
        SetCopiesState(b, csShared);
        break;
    case Change::OwnerOwns:
        Caches[match.Owner][match.OwnerLine].State = csOwned;
        break;
    }
}

void QueueTraffic(Bus traffic, std::uint8_t p, std::uint8_t owner, std::uint8_t b) {
    switch (traffic) {
    case Bus::None:
    case Bus::Upgrade:
    case Bus::WriteBack:
        break;
    case Bus::FlushThenRead:
        AppendTransfer({0, owner, b});
        AppendTransfer({p, 0, b});
        break;
    case Bus::Read:
    case Bus::ReadForOwnership:
        AppendTransfer({p, 0, b});
        break;
    case Bus::CacheToCache:
        AppendTransfer({p, owner, b});
        break;
    }
}

} // namespace

std::uint8_t AccessRule(std::uint8_t processor, bool read, std::uint8_t block,
                        std::uint8_t& owner) {
    const Match match = MatchRow(processor, read, block);
    owner = match.Owner;
    return match.Row != nullptr ? match.Row->Rule : 0;
}

Text AccessBlock(std::uint8_t block) {
    Text caption{};
    if (BusyTicks != 0) {
        Append(caption, "блок ");
        Append(caption, block);
        return caption;
    }
    if (block < 1 || block > BlockCount) {
        return caption;
    }
    const std::uint8_t p = ValidProcessor(SelectedProcessor());
    const Match match = MatchRow(p, ReadSelected(), block);
    if (match.Row == nullptr) {
        return caption; // a line in a state the protocol lacks; the self-check names it
    }
    BusyTicks = AccessDelay;
    const AccessRow& row = *match.Row;
    for (const Change change : row.Changes) {
        RunChange(change, row, p, match, block);
    }
    QueueTraffic(row.Traffic, p, match.Owner, block);
    LogSentence(row.Logged, p, match.Owner, block);
    return caption;
}
