// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads and writes under MESI, one row per transition.
//
// The table is the processor side of the four-state write-back invalidation
// protocol (MESI, the Illinois protocol of Papamarcos and Patel) as the
// textbooks tabulate it, e.g. Culler, Singh and Gupta, "Parallel Computer
// Architecture": for each processor read (PrRd) or write (PrWr), the
// requester's own state and what the other caches hold, the requester's end
// state, what becomes of the other copies, and the bus transaction (BusRd,
// BusRdX, BusUpgr, and Flush by the Modified owner). An absent line counts as
// Invalid.
//
// Where this program differs from that table:
// - There is no cache-to-cache transfer: memory always sends the block. A miss
//   that finds a Modified copy has the owner write it back to memory first;
//   both transfers are shown, the write-back first.
// - An upgrade (a write hit on Shared) moves no data and is shown as no
//   transfer. The requester's Shared line is invalidated with the others and
//   the Modified line placed afresh, so it may land on an earlier Invalid line
//   and leave the old one behind as Invalid.
// - Removing one of the last two Shared copies makes the other one Exclusive
//   (block_eviction.cpp); the textbook leaves it Shared.
#include "block_access.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "protocol_rules.h"
#include "transfer_queue.h"
#include "window_port.h"

#include <initializer_list>
#include <iterator>

namespace {

enum class Operation : std::uint8_t { Read, Write };

// What a miss finds in the other caches (FindInAllCaches); a hit does not look.
enum class Others : std::uint8_t {
    NotAsked, // a hit
    NoCopy,   // no valid copy anywhere: FindInAllCaches gave 0 or 4
    Clean,    // Exclusive or Shared copies: 2 or 3
    Dirty,    // one Modified copy: 1
};

// What becomes of the valid copies in the other caches.
enum class Copies : std::uint8_t { Unchanged, Shared, Invalid };

// The bus transaction, and what the transfer queue shows of it.
enum class Bus : std::uint8_t {
    None,             // served by the requester's cache; nothing queued
    Read,             // BusRd: memory sends the block; one read queued
    ReadForOwnership, // BusRdX: memory sends the block, every other copy goes; one read
    Upgrade,          // BusUpgr: the other copies go, no data moves; nothing queued
    FlushThenRead,    // the Modified owner writes back, then memory sends; write-back, read
};

// The cache changes, run in the order listed; they come before the transfers
// are queued and the sentence is logged.
enum class Step : std::uint8_t {
    None,
    InvalidateCopies, // SetCopiesState(block, csInvalid): every valid copy, the own one too
    PlaceLine,        // PlaceLine(requester, End, block)
    UpgradeOwnLine,   // the requester's own line takes End in place
    ShareCopies,      // SetCopiesState(block, csShared): every valid copy, the new line too
};

enum class Sentence : std::uint8_t {
    None,
    R1, // the block was read into the requester's cache
    R2, // the owner wrote it back, then it was read into the requester's cache
    W1, // the block was read into the requester's cache and modified
    W2, // the owner wrote it back, then it was read into the requester's cache and modified
    W3, // the block was modified in the requester's cache
};

struct Transition {
    std::uint8_t Rule; // its id in protocol_rules.h
    // The key.
    Operation Op;
    std::uint8_t Own; // csModified, csExclusive, csShared, or csInvalid for a miss
    Others Found = Others::NotAsked;
    // The outcome.
    std::uint8_t End; // the requester's state afterwards
    Copies OtherCopies = Copies::Unchanged;
    Bus Traffic = Bus::None;
    Step Steps[2] = {};
    Sentence Logged = Sentence::None;
};

// clang-format off
constexpr Transition Transitions[] = {
    {.Rule = ruleReadHitModified, .Op = Operation::Read, .Own = csModified,
     .End = csModified},
    {.Rule = ruleReadHitExclusive, .Op = Operation::Read, .Own = csExclusive,
     .End = csExclusive},
    {.Rule = ruleReadHitShared, .Op = Operation::Read, .Own = csShared,
     .End = csShared},
    {.Rule = ruleReadMissNoCopy, .Op = Operation::Read, .Own = csInvalid, .Found = Others::NoCopy,
     .End = csExclusive, .Traffic = Bus::Read,
     .Steps = {Step::PlaceLine}, .Logged = Sentence::R1},
    {.Rule = ruleReadMissClean, .Op = Operation::Read, .Own = csInvalid, .Found = Others::Clean,
     .End = csShared, .OtherCopies = Copies::Shared, .Traffic = Bus::Read,
     .Steps = {Step::PlaceLine, Step::ShareCopies}, .Logged = Sentence::R1},
    {.Rule = ruleReadMissDirty, .Op = Operation::Read, .Own = csInvalid, .Found = Others::Dirty,
     .End = csShared, .OtherCopies = Copies::Shared, .Traffic = Bus::FlushThenRead,
     .Steps = {Step::PlaceLine, Step::ShareCopies}, .Logged = Sentence::R2},

    {.Rule = ruleWriteHitModified, .Op = Operation::Write, .Own = csModified,
     .End = csModified},
    {.Rule = ruleWriteHitExclusive, .Op = Operation::Write, .Own = csExclusive,
     .End = csModified, .Traffic = Bus::None,
     .Steps = {Step::UpgradeOwnLine}, .Logged = Sentence::W3},
    {.Rule = ruleWriteHitShared, .Op = Operation::Write, .Own = csShared,
     .End = csModified, .OtherCopies = Copies::Invalid, .Traffic = Bus::Upgrade,
     .Steps = {Step::InvalidateCopies, Step::PlaceLine}, .Logged = Sentence::W3},
    {.Rule = ruleWriteMissNoCopy, .Op = Operation::Write, .Own = csInvalid, .Found = Others::NoCopy,
     .End = csModified, .Traffic = Bus::ReadForOwnership,
     .Steps = {Step::PlaceLine}, .Logged = Sentence::W1},
    {.Rule = ruleWriteMissClean, .Op = Operation::Write, .Own = csInvalid, .Found = Others::Clean,
     .End = csModified, .OtherCopies = Copies::Invalid, .Traffic = Bus::ReadForOwnership,
     .Steps = {Step::InvalidateCopies, Step::PlaceLine}, .Logged = Sentence::W1},
    {.Rule = ruleWriteMissDirty, .Op = Operation::Write, .Own = csInvalid, .Found = Others::Dirty,
     .End = csModified, .OtherCopies = Copies::Invalid, .Traffic = Bus::FlushThenRead,
     .Steps = {Step::InvalidateCopies, Step::PlaceLine}, .Logged = Sentence::W2},
};
// clang-format on

// Keys that can occur: a hit asks nothing of the other caches, a miss always asks.
constexpr std::uint8_t OwnStates[] = {csModified, csExclusive, csShared, csInvalid};
constexpr Others Answers[] = {Others::NotAsked, Others::NoCopy, Others::Clean, Others::Dirty};

constexpr bool Occurs(std::uint8_t own, Others found) {
    return (own == csInvalid) == (found != Others::NotAsked);
}

constexpr bool IsKey(const Transition& row, Operation op, std::uint8_t own, Others found) {
    return row.Op == op && row.Own == own && row.Found == found;
}

constexpr bool EveryKeyHasExactlyOneRow() {
    for (const Operation op : {Operation::Read, Operation::Write}) {
        for (const std::uint8_t own : OwnStates) {
            for (const Others found : Answers) {
                std::uint8_t rows = 0;
                for (const Transition& row : Transitions) {
                    rows += IsKey(row, op, own, found) ? 1 : 0;
                }
                if (rows != (Occurs(own, found) ? 1 : 0)) {
                    return false;
                }
            }
        }
    }
    return true;
}
static_assert(EveryKeyHasExactlyOneRow(), "a read or write would match no row, or two");

// Row n - 1 is rule n, so that the rule an access follows names its row.
constexpr bool RowsInRuleOrder() {
    for (std::uint8_t i = 0; i < std::size(Transitions); ++i) {
        if (Transitions[i].Rule != ruleReadHitModified + i) {
            return false;
        }
    }
    return Transitions[std::size(Transitions) - 1].Rule == ruleWriteMissDirty;
}
static_assert(RowsInRuleOrder(), "the read and write rows and their rule ids disagree");

constexpr bool WriteBacksAsTheRulesSay() {
    for (const Transition& row : Transitions) {
        if (RuleWritesBack(row.Rule) != (row.Traffic == Bus::FlushThenRead)) {
            return false;
        }
    }
    return true;
}
static_assert(WriteBacksAsTheRulesSay(), "a row writes back where its rule says not, or so");

constexpr std::uint8_t StepAt(const Transition& row, Step step) {
    for (std::uint8_t i = 0; i < std::size(row.Steps); ++i) {
        if (row.Steps[i] == step) {
            return i + 1;
        }
    }
    return 0;
}

// The steps do what the outcome says, and in the order that keeps the new line:
// the copies are invalidated before it is placed, and shared after.
constexpr bool StepsMatchOutcomes() {
    for (const Transition& row : Transitions) {
        const std::uint8_t invalidate = StepAt(row, Step::InvalidateCopies);
        const std::uint8_t place = StepAt(row, Step::PlaceLine);
        const std::uint8_t share = StepAt(row, Step::ShareCopies);
        const bool changesOwn = place != 0 || StepAt(row, Step::UpgradeOwnLine) != 0;
        if ((row.OtherCopies == Copies::Invalid) != (invalidate != 0) ||
            (row.OtherCopies == Copies::Shared) != (share != 0) ||
            (row.End != row.Own) != changesOwn ||
            (invalidate != 0 && place != 0 && invalidate > place) ||
            (share != 0 && share < place)) {
            return false;
        }
    }
    return true;
}
static_assert(StepsMatchOutcomes(), "a row's steps disagree with its outcome");

// A line that is absent, or Invalid, is a miss.
std::uint8_t OwnKey(std::uint8_t state) {
    return IsValid(state) ? state : csInvalid;
}

Others ClassifyOthers(std::uint8_t found) {
    switch (found) {
    case csModified:
        return Others::Dirty;
    case csExclusive:
    case csShared:
        return Others::Clean;
    default:
        return Others::NoCopy;
    }
}

std::uint8_t RuleFor(Operation op, std::uint8_t own, Others found) {
    for (const Transition& row : Transitions) {
        if (IsKey(row, op, own, found)) {
            return row.Rule;
        }
    }
    return 0; // never: every key that occurs has its row
}

// Joins the sentence's pieces; p the requester, x the owner of the Modified copy.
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

void RunStep(Step step, const Transition& row, std::uint8_t p, std::uint8_t ownLine,
             std::uint8_t b) {
    switch (step) {
    case Step::None:
        break;
    case Step::InvalidateCopies:
        SetCopiesState(b, csInvalid);
        break;
    case Step::PlaceLine:
        PlaceLine(p, row.End, b);
        break;
    case Step::UpgradeOwnLine:
        Caches[p][ownLine].State = row.End;
        break;
    case Step::ShareCopies:
        // After a Modified owner, its line is the only other valid copy.
        SetCopiesState(b, csShared);
        break;
    }
}

void QueueTraffic(Bus traffic, std::uint8_t p, std::uint8_t owner, std::uint8_t b) {
    switch (traffic) {
    case Bus::None:
    case Bus::Upgrade:
        break;
    case Bus::FlushThenRead:
        AppendTransfer({0, owner, b});
        AppendTransfer({p, 0, b});
        break;
    case Bus::Read:
    case Bus::ReadForOwnership:
        AppendTransfer({p, 0, b});
        break;
    }
}

void Apply(const Transition& row, std::uint8_t p, std::uint8_t ownLine, std::uint8_t owner,
           std::uint8_t b) {
    for (const Step step : row.Steps) {
        RunStep(step, row, p, ownLine, b);
    }
    QueueTraffic(row.Traffic, p, owner, b);
    LogSentence(row.Logged, p, owner, b);
}

} // namespace

std::uint8_t AccessRule(std::uint8_t processor, bool read, std::uint8_t block,
                        std::uint8_t& owner) {
    owner = 0;
    const std::uint8_t own = OwnKey(Caches[processor][FindLine(processor, block)].State);
    Others found = Others::NotAsked;
    if (own == csInvalid) {
        std::uint8_t holder = 0;
        std::uint8_t holderLine = 0;
        found = ClassifyOthers(FindInAllCaches(block, holder, holderLine));
        owner = found == Others::Dirty ? holder : 0;
    }
    return RuleFor(read ? Operation::Read : Operation::Write, own, found);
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
    BusyTicks = AccessDelay;

    const std::uint8_t p = ValidProcessor(SelectedProcessor());
    std::uint8_t owner = 0;
    const std::uint8_t rule = AccessRule(p, ReadSelected(), block, owner);
    Apply(Transitions[rule - ruleReadHitModified], p, FindLine(p, block), owner, block);
    return caption;
}
