// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "step_checker.h"

#include "cache_notation.h"
#include "fake_window.h"

#include "block_access.h"
#include "block_eviction.h"
#include "busy_countdown.h"
#include "protocol.h"
#include "self_check.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Table = CacheLine[ProcessorCount + 1][EntryCount];

bool SameTable(const Table& a, const Table& b) {
    return std::memcmp(a, b, sizeof(Table)) == 0;
}

bool SameLine(const CacheLine& a, const CacheLine& b) {
    return a.State == b.State && a.Block == b.Block;
}

bool SameTransfer(const Transfer& a, const Transfer& b) {
    return a.ReadIntoCache == b.ReadIntoCache && a.WriteFromCache == b.WriteFromCache &&
           a.TransferBlock == b.TransferBlock;
}

// The first line of the processor that holds the block, scanning to the first empty line.
std::uint8_t FirstLine(const Table& table, std::uint8_t p, std::uint8_t block) {
    for (std::uint8_t e = 1; e <= LineCount && table[p][e].Block != 0; ++e) {
        if (table[p][e].Block == block) {
            return e;
        }
    }
    // Zero means that no line holds the block. Callers use it as an index without a test, so they
    // rely on entry 0 having a state that is not valid.
    return 0;
}

std::uint8_t UsedLines(const Table& table, std::uint8_t p) {
    std::uint8_t used = 0;
    while (used < LineCount && table[p][used + 1].Block != 0) {
        ++used;
    }
    return used;
}

// The history is compared with this text byte for byte, so the wording, the missing space before
// the processor's number and the file's encoding must match what the model writes.
std::string EvictionSentence(std::uint8_t p, std::uint8_t block) {
    return "Из кэша процессора" + std::to_string(p) + " удалён блок №" + std::to_string(block);
}

} // namespace

void Coverage::Add(const Coverage& other) {
    Steps += other.Steps;
    Ticks += other.Ticks;
    AcceptedAccesses += other.AcceptedAccesses;
    RefusedAccesses += other.RefusedAccesses;
    Evictions += other.Evictions;
    EvictionsOnShow += other.EvictionsOnShow;
    FullCaches += other.FullCaches;
    FullScans += other.FullScans;
    QueueAtCapacity += other.QueueAtCapacity;
    // The longest queue is a maximum, not a sum: episodes that reached 9 and 14 give 14, not 23.
    LongestQueue = std::max(LongestQueue, other.LongestQueue);
}

// Both flags are derived from the validated protocol_, not from the argument. Members are
// initialised in the order the class declares them, so protocol_ must stay declared before the
// flags.
StepChecker::StepChecker(std::uint8_t protocol)
    : protocol_(ValidProtocol(protocol)), hasExclusive_(protocol_ != protocolMsi),
      hasOwned_(protocol_ == protocolMoesi) {}

// Puts the model, the fake window and the checker's own books back to the start together. The
// counts in reached_ are kept. Every version becomes 0, so memory starts out as the latest for
// each block.
void StepChecker::Reset() {
    ResetModel();
    // Set after ResetModel, so the checker's protocol is the one in force whatever the reset
    // leaves.
    CurrentProtocol = protocol_;
    Fake = {};
    pendingCount_ = 0;
    now_ = 0;
    deadline_ = 0;
    failure_.clear();
    std::memset(latest_, 0, sizeof latest_);
    std::memset(memory_, 0, sizeof memory_);
    std::memset(copy_, 0, sizeof copy_);
}

// Starts checking from the model as it stands, not from the empty one: the queue becomes the list
// of pending transfers, and versions are made up to fit the states found in the caches.
void StepChecker::Adopt() {
    CurrentProtocol = protocol_;
    Fake.History.clear();
    pendingCount_ = 0;
    for (std::uint8_t k = 0; k < QueueSlots && !IsSlotFree(k); ++k) {
        pending_[pendingCount_++] = {ReadIntoCache[k], WriteFromCache[k], TransferBlock[k]};
    }
    now_ = 0;
    // The rest of the countdown plus one show per queued transfer. With BusyTicks 5, two transfers
    // and shows of twenty ticks, the model must be idle at tick 45.
    deadline_ = BusyTicks + ShowTicks * pendingCount_;
    failure_.clear();
    // Every copy is the latest; memory is too, unless a cache owns the block.
    for (std::uint8_t b = 1; b <= BlockCount; ++b) {
        latest_[b] = 1;
        memory_[b] = 1;
        for (std::uint8_t q = 1; q <= ProcessorCount; ++q) {
            copy_[q][b] = 1;
            const std::uint8_t state = Caches[q][FirstLine(Caches, q, b)].State;
            // An owned block gets memory version 0 against the latest 1, so memory counts as stale
            // until a write-back. Once an owner is found, later caches cannot set it back to 1.
            memory_[b] = state == csModified || state == csOwned ? 0 : memory_[b];
        }
    }
}

// Records the model's state at the moment of failure and returns false, so that a check can end
// with it. A second call would replace the message, so callers must return at once.
bool StepChecker::Fail(const std::string& what) {
    failure_ = what + "\n  caches: " + DescribeCaches() + "\n  queue: " + DescribeQueue() +
               "\n  BusyTicks: " + std::to_string(BusyTicks);
    return false;
}

bool StepChecker::Run(const StressStep& step) {
    ++reached_.Steps;
    bool passed = false;
    switch (step.Kind) {
    case StepKind::Read:
    case StepKind::Write:
        passed = RunAccess(step);
        break;
    case StepKind::Evict:
    case StepKind::Clear:
        passed = RunEviction(step);
        break;
    case StepKind::Ticks:
        // RunTicks checks the rules and the queue after every single tick, so the checks below are
        // for clicks only.
        return RunTicks(step);
    }
    if (!passed || !CheckRules("the step") || !CheckQueue()) {
        return false;
    }
    // Measuring after clicks is enough, since a tick never adds a pending transfer.
    reached_.LongestQueue = std::max(reached_.LongestQueue, pendingCount_);
    reached_.QueueAtCapacity += pendingCount_ == QueueCapacity ? 1 : 0;
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        // Lines are packed, so a used last line means a full cache. The break counts the step
        // once, however many caches are full.
        if (Caches[p][LineCount].Block != 0) {
            ++reached_.FullCaches;
            break;
        }
    }
    return true;
}

// Copies the model's state, makes the access, then works out from the copy what should have
// happened. The expected transfers, the versions and the deadline change only for an accepted
// access.
bool StepChecker::RunAccess(const StressStep& step) {
    const std::uint8_t p = step.Processor;
    const std::uint8_t b = step.Block;
    const bool read = step.Kind == StepKind::Read;
    Table before;
    std::memcpy(before, Caches, sizeof before);
    const std::uint8_t busyBefore = BusyTicks;
    const std::size_t historyBefore = Fake.History.size();
    // The model takes the processor and the kind of access from the window, so both must be set
    // before AccessBlock.
    Fake.Processor = p;
    Fake.Read = read;

    const Text caption = AccessBlock(b);

    // Any running countdown refuses the access: the answer is the block's caption, such as "блок
    // 5", and the caches, countdown and history must stay as they were.
    if (busyBefore != 0) {
        ++reached_.RefusedAccesses;
        if (View(caption) != "блок " + std::to_string(b)) {
            return Fail("a refused access answered '" + std::string(View(caption)) + "'");
        }
        if (!SameTable(before, Caches) || BusyTicks != busyBefore ||
            Fake.History.size() != historyBefore) {
            return Fail("a refused access changed the model or the history");
        }
        return true;
    }
    ++reached_.AcceptedAccesses;
    if (!View(caption).empty() || BusyTicks != AccessDelay) {
        return Fail("an accepted access answered '" + std::string(View(caption)) +
                    "' with BusyTicks " + std::to_string(BusyTicks));
    }

    // The transfers it owes: a miss reads from memory, after the owner's
    // write-back of a Modified copy; where the protocol has O, the owner, M or
    // O, sends the block itself.
    const std::uint8_t ownBefore = before[p][FirstLine(before, p, b)].State;
    // Marks where this access's own transfers begin, so that FollowData does not carry out earlier
    // ones again.
    const std::uint8_t queuedBefore = pendingCount_;
    bool othersValid = false;
    // A missing block and an Invalid line are both misses. A hit owes no transfer, not even a
    // write to a Shared copy, which only invalidates the others.
    if (!IsValid(ownBefore)) {
        std::uint8_t owner = 0;
        for (std::uint8_t q = 1; q <= ProcessorCount; ++q) {
            const std::uint8_t state = before[q][FirstLine(before, q, b)].State;
            othersValid = othersValid || IsValid(state);
            owner = state == csModified || (hasOwned_ && state == csOwned) ? q : owner;
        }
        // Say processor 1 misses block 5, which processor 2 holds Modified. With O there is one
        // transfer, {1, 2, 5}; without it there are two, {0, 2, 5} and then {1, 0, 5}. The
        // write-back must come first, or the read would fetch old data from memory.
        if (owner != 0 && hasOwned_) {
            pending_[pendingCount_++] = {p, owner, b};
        } else {
            if (owner != 0) {
                pending_[pendingCount_++] = {0, owner, b};
            }
            pending_[pendingCount_++] = {p, 0, b};
        }
    }

    const std::uint8_t line = FirstLine(Caches, p, b);
    const std::uint8_t own = Caches[p][line].State;
    if (read) {
        const bool alone = !othersValid && hasExclusive_;
        // A hit keeps its state. A miss gives Exclusive only if no other cache had a valid copy
        // and the protocol has E; under MSI even a lone reader gets Shared.
        const std::uint8_t expected =
            IsValid(ownBefore) ? ownBefore : (alone ? csExclusive : csShared);
        if (own != expected) {
            return Fail("after a read the first line of the block is " +
                        std::string(StateLetter(own)) + ", not " +
                        std::string(StateLetter(expected)));
        }
    } else if (own != csModified) {
        return Fail("after a write the first line of the block is not Modified");
    }
    // A read leaves every other valid copy Shared, but an owner Owned where the
    // protocol has O; a write leaves none valid; neither makes a copy valid.
    for (std::uint8_t q = 1; q <= ProcessorCount; ++q) {
        const std::uint8_t state = Caches[q][FirstLine(Caches, q, b)].State;
        const std::uint8_t was = before[q][FirstLine(before, q, b)].State;
        const bool owned = hasOwned_ && (was == csModified || was == csOwned);
        const std::uint8_t expected =
            !IsValid(was) || !read ? csInvalid : (owned ? csOwned : csShared);
        // Validity is compared first, on its own, because a cache without the block yields entry 0
        // and not a line marked Invalid. The exact state matters only for a copy that is still
        // valid.
        if (q != p && IsValid(state) != IsValid(expected)) {
            return Fail("after the access processor " + std::to_string(q) + " holds the block " +
                        std::string(StateLetter(state)));
        }
        if (q != p && IsValid(state) && state != expected) {
            return Fail("the read took processor " + std::to_string(q) + "'s copy of the block " +
                        std::string(StateLetter(state)) + ", not " +
                        std::string(StateLetter(expected)));
        }
    }
    for (std::uint8_t q = 1; q <= ProcessorCount; ++q) {
        for (std::uint8_t e = 1; e <= LineCount; ++e) {
            const CacheLine was = before[q][e];
            const CacheLine is = Caches[q][e];
            // The block may be placed only on a line that was empty or Invalid; taking over a line
            // with a valid copy of another block is a failure.
            const bool placed = q == p && e == line && (was.Block == 0 || was.State == csInvalid);
            const bool sameBlock = was.Block == b && is.Block == b;
            // False for another processor's line that already held the block Invalid: such a line
            // may not change at all. Other lines of the block may change their state.
            const bool staleStays = !(q != p && was.Block == b && was.State == csInvalid);
            if (!SameLine(was, is) && !placed && !(sameBlock && staleStays)) {
                return Fail("the access changed line " + std::to_string(e) + " of processor " +
                            std::to_string(q));
            }
        }
    }
    const bool changed = !SameTable(before, Caches);
    // One history line is owed if the access changed the caches and none otherwise, so a repeated
    // read or a write to a Modified copy adds nothing.
    if (!CheckHistoryGrowth(historyBefore, changed ? 1 : 0)) {
        return false;
    }
    // The transfers must be followed before the write makes a new version. On a write miss at
    // version 3 the writer first receives 3, then copy and latest both become 4; the other way
    // round the load would put the old 3 over the new 4.
    FollowData(queuedBefore);
    if (!read) {
        copy_[p][b] = ++latest_[b];
    }
    StartDeadline();
    return true;
}

// Evicts the block from the processor in `table` as the protocol says, and
// records its write-back; false when the processor holds no line of it.
bool StepChecker::ExpectEviction(Table& table, std::uint8_t p, std::uint8_t block) {
    const std::uint8_t victim = FirstLine(table, p, block);
    // An Invalid line still counts as held and is removed, only without a write-back.
    if (victim == 0) {
        return false;
    }
    const std::uint8_t state = table[p][victim].State;
    if (state == csModified || state == csOwned) {
        pending_[pendingCount_++] = {0, p, block};
    }
    // Where the protocol has E, a Shared copy left alone becomes Exclusive.
    if ((state == csShared || state == csOwned) && hasExclusive_) {
        std::uint8_t others = 0;
        std::uint8_t last = 0;
        for (std::uint8_t q = 1; q <= ProcessorCount; ++q) {
            const std::uint8_t e = FirstLine(table, q, block);
            if (q != p && IsValid(table[q][e].State)) {
                ++others;
                last = q;
            }
        }
        CacheLine& left = table[last][FirstLine(table, last, block)];
        // Row 0 stands in when no copy is left, and the count keeps it from being changed. An
        // Owned survivor stays Owned, since memory may still lag behind it.
        if (others == 1 && left.State == csShared) {
            left.State = csExclusive;
        }
    }
    for (std::uint8_t e = victim; e <= LineCount; ++e) {
        table[p][e] = table[p][e + 1];
    }
    return true;
}

bool StepChecker::RunEviction(const StressStep& step) {
    const std::uint8_t p = step.Processor;
    Table expected;
    // The prediction is made on this copy before the model acts, then the two tables are compared
    // whole, so changes to other processors' copies are covered too.
    std::memcpy(expected, Caches, sizeof expected);
    const std::uint8_t busyBefore = BusyTicks;
    // Has to be read before ExpectEviction removes a line from the same table.
    const bool full = UsedLines(expected, p) == LineCount;
    const std::size_t historyBefore = Fake.History.size();
    const std::uint8_t queuedBefore = pendingCount_;
    Fake.Processor = p;

    std::vector<std::string> sentences;
    if (step.Kind == StepKind::Evict) {
        if (ExpectEviction(expected, p, step.Block)) {
            sentences.push_back(EvictionSentence(p, step.Block));
        }
        EvictBlock(step.Block);
    } else {
        for (std::uint8_t n = 0; n < LineCount && expected[p][1].Block != 0; ++n) {
            const std::uint8_t block = expected[p][1].Block;
            ExpectEviction(expected, p, block);
            sentences.push_back(EvictionSentence(p, block));
        }
        ClearCache();
    }

    // The model has queued its write-backs by now; memory must receive their versions before Run
    // checks that unowned blocks are up to date there.
    FollowData(queuedBefore);
    reached_.Evictions += sentences.size();
    reached_.EvictionsOnShow += busyBefore > EvictionDelay ? sentences.size() : 0;
    if (!SameTable(expected, Caches)) {
        return Fail("the eviction left the caches other than " + FormatStep(step) + " should");
    }
    if (!CheckHistoryGrowth(historyBefore, sentences.size())) {
        return false;
    }
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        if (Fake.History[historyBefore + i] != sentences[i]) {
            return Fail("the history reads '" + Fake.History[historyBefore + i] + "', not '" +
                        sentences[i] + "'");
        }
    }
    // Evicting an absent block from a full cache restarts the countdown although nothing is
    // removed. With all twelve lines used BusyTicks becomes EvictionDelay; with eleven it stays as
    // it was. Clearing an empty cache also leaves it alone.
    const bool scanned = sentences.empty() && step.Kind == StepKind::Evict && full;
    reached_.FullScans += scanned ? 1 : 0;
    const bool restarts = !sentences.empty() || scanned;
    const std::uint8_t busyExpected = restarts ? EvictionDelay : busyBefore;
    if (BusyTicks != busyExpected) {
        return Fail("after the eviction BusyTicks is " + std::to_string(BusyTicks) + ", not " +
                    std::to_string(busyExpected));
    }
    if (restarts) {
        StartDeadline();
    }
    return true;
}

bool StepChecker::RunTicks(const StressStep& step) {
    if (step.Ticks != UntilIdle) {
        // A fixed run goes on through idle ticks as well, so those are checked too.
        for (std::uint8_t n = 0; n < step.Ticks; ++n) {
            if (!Tick()) {
                return false;
            }
        }
        return true;
    }
    // Tick() fails once the deadline passes, so this loop ends.
    while (BusyTicks != 0) {
        if (!Tick()) {
            return false;
        }
    }
    return true;
}

bool StepChecker::Tick() {
    ++now_;
    ++reached_.Ticks;
    Table before;
    std::memcpy(before, Caches, sizeof before);
    // Taken before the tick, for comparison afterwards. With BusyTicks 1, two transfers pending
    // and shows of twenty ticks, 41 are due; the tick starts one show, leaving 20 plus 20, which
    // is 40.
    const unsigned due = TicksDue();
    Transfer shown{};

    const TickAction action = CountDownTick(shown);

    if (!SameTable(before, Caches)) {
        return Fail("a tick changed the caches");
    }
    if (action == TickAction::Show) {
        // Transfers must be shown in the order they were queued, so only the oldest pending one is
        // accepted.
        if (pendingCount_ == 0 || !SameTransfer(shown, pending_[0])) {
            return Fail(
                "the tick showed " + DescribeTransfer(shown) + ", not " +
                (pendingCount_ == 0 ? std::string("nothing") : DescribeTransfer(pending_[0])));
        }
        --pendingCount_;
        // The count is already lowered, so exactly the remaining transfers move: two when three
        // were pending. Source and destination overlap, which memmove allows and memcpy does not.
        std::memmove(pending_, pending_ + 1, pendingCount_ * sizeof(Transfer));
        if (BusyTicks != ShowTicks) {
            return Fail("a transfer is on show for " + std::to_string(BusyTicks) + " ticks");
        }
    } else if (action == TickAction::Redraw) {
        // The redraw ends a busy period: each transfer must have been shown by then, and the
        // countdown must be at zero.
        if (pendingCount_ != 0) {
            return Fail("the caches were redrawn before " + DescribeTransfer(pending_[0]) +
                        " was shown");
        }
        if (BusyTicks != 0) {
            return Fail("the redraw left BusyTicks at " + std::to_string(BusyTicks));
        }
    }
    if (!CheckRules("a tick") || !CheckQueue()) {
        return false;
    }
    // The ticks still due until idle, the countdown and a show for each pending
    // transfer, must fall by one each tick: so no busy period can last.
    if (due != 0 && TicksDue() != due - 1) {
        return Fail("a tick left " + std::to_string(TicksDue()) + " ticks due, not " +
                    std::to_string(due - 1));
    }
    return CheckDeadline();
}

unsigned StepChecker::TicksDue() const {
    return BusyTicks + unsigned{ShowTicks} * pendingCount_;
}

bool StepChecker::CheckHistoryGrowth(std::size_t before, std::size_t lines) {
    // The sizes are unsigned, so a history that got shorter wraps to a huge number and fails here
    // as well.
    const std::size_t grown = Fake.History.size() - before;
    if (grown != lines) {
        return Fail("History gained " + std::to_string(grown) + " lines, not " +
                    std::to_string(lines));
    }
    return true;
}

bool StepChecker::CheckQueue() {
    // Checked before the loop, so that an overlong list is reported and not used to index the
    // model's slots.
    if (pendingCount_ > QueueCapacity) {
        return Fail(std::to_string(pendingCount_) +
                    " transfers are due, more than the queue holds");
    }
    for (std::uint8_t k = 0; k < pendingCount_; ++k) {
        const Transfer slot{ReadIntoCache[k], WriteFromCache[k], TransferBlock[k]};
        if (!SameTransfer(slot, pending_[k])) {
            return Fail("queue slot " + std::to_string(k) + " holds " + DescribeTransfer(slot) +
                        ", not " + DescribeTransfer(pending_[k]));
        }
    }
    // The slots before this one match the pending list; a transfer in the next slot would be one
    // that no click accounts for.
    if (!IsSlotFree(pendingCount_)) {
        return Fail("the queue holds a transfer no operation caused");
    }
    return true;
}

bool StepChecker::CheckRules(const char* after) {
    const ModelRule broken = CheckModel();
    if (broken != ModelRule::Holds) {
        return Fail(std::string("after ") + after + " the rule " + std::string(RuleName(broken)) +
                    " is broken");
    }
    // The model's own rules look at the caches as they are; the versions also show whether the
    // data in them is current.
    return CheckVersions(after);
}

// Moves version numbers the way the queued transfers move data, in queue order and as soon as they
// are queued, not when shown. It reads the model's queue and not the expected list, so a missing
// write-back leaves memory on an old version.
void StepChecker::FollowData(std::uint8_t fromSlot) {
    for (std::uint8_t k = fromSlot; k < QueueSlots && !IsSlotFree(k); ++k) {
        const std::uint8_t b = TransferBlock[k];
        const std::uint8_t into = ReadIntoCache[k];
        const std::uint8_t from = WriteFromCache[k];
        switch (KindOf({into, from, b})) {
        case TransferKind::MemoryRead:
            copy_[into][b] = memory_[b];
            break;
        case TransferKind::WriteBack:
            memory_[b] = copy_[from][b];
            break;
        case TransferKind::CacheToCache:
            copy_[into][b] = copy_[from][b];
            break;
        case TransferKind::Update:
            // The writer's word reaches every copy; no protocol of the checker's updates yet.
            for (std::uint8_t q = 1; q <= ProcessorCount; ++q) {
                copy_[q][b] = copy_[from][b];
            }
            break;
        case TransferKind::None:
            break;
        }
    }
}

bool StepChecker::CheckVersions(const char* after) {
    // One pass over each cache: the first line of a block is its copy there.
    bool owned[BlockCount + 1] = {};
    for (std::uint8_t q = 1; q <= ProcessorCount; ++q) {
        bool seen[BlockCount + 1] = {};
        for (std::uint8_t e = 1; e <= LineCount && Caches[q][e].Block != 0; ++e) {
            const CacheLine line = Caches[q][e];
            const std::uint8_t b = line.Block;
            // Only the first line of a block counts as the copy, as in FirstLine; later lines of
            // the same block are passed over.
            if (seen[b]) {
                continue;
            }
            seen[b] = true;
            owned[b] = owned[b] || line.State == csModified || line.State == csOwned;
            // An Invalid copy may lag behind, a valid one may not: after a write raises the latest
            // to 4, a Shared copy still at 3 fails.
            if (IsValid(line.State) && copy_[q][b] != latest_[b]) {
                return Fail(std::string("after ") + after + " processor " + std::to_string(q) +
                            " holds block " + std::to_string(b) + " " +
                            std::string(StateLetter(line.State)) + " in version " +
                            std::to_string(copy_[q][b]) + ", not the latest " +
                            std::to_string(latest_[b]));
            }
        }
    }
    // Runs after all caches have been seen, since any of them may own the block. Memory may be old
    // only while an owner exists; once the last owner is gone it must hold the latest version.
    for (std::uint8_t b = 1; b <= BlockCount; ++b) {
        if (!owned[b] && memory_[b] != latest_[b]) {
            return Fail(std::string("after ") + after + " no cache owns block " +
                        std::to_string(b) + ", yet memory holds version " +
                        std::to_string(memory_[b]) + ", not the latest " +
                        std::to_string(latest_[b]));
        }
    }
    return true;
}

void StepChecker::StartDeadline() {
    // Must be called after the new transfers are counted in pendingCount_, as each adds one show
    // to the time allowed.
    deadline_ = now_ + EvictionDelay + ShowTicks * pendingCount_;
}

bool StepChecker::CheckDeadline() {
    // The countdown must have reached zero by the deadline tick itself, so equality already fails.
    // Idle ticks after it pass, because BusyTicks is then zero.
    if (BusyTicks != 0 && now_ >= deadline_) {
        return Fail("the busy period has not ended " + std::to_string(now_ - deadline_) +
                    " ticks after its due tick");
    }
    return true;
}
