// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "step_checker.h"

#include "cache_notation.h"
#include "fake_window.h"

#include "block_access.h"
#include "block_eviction.h"
#include "busy_countdown.h"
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
    return 0;
}

std::uint8_t UsedLines(const Table& table, std::uint8_t p) {
    std::uint8_t used = 0;
    while (used < LineCount && table[p][used + 1].Block != 0) {
        ++used;
    }
    return used;
}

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
    LongestQueue = std::max(LongestQueue, other.LongestQueue);
}

void StepChecker::Reset() {
    ResetModel();
    Fake = {};
    pendingCount_ = 0;
    now_ = 0;
    deadline_ = 0;
    failure_.clear();
}

void StepChecker::Adopt() {
    Fake.History.clear();
    pendingCount_ = 0;
    for (std::uint8_t k = 0; k < QueueSlots && !IsSlotFree(k); ++k) {
        pending_[pendingCount_++] = {ReadIntoCache[k], WriteFromCache[k], TransferBlock[k]};
    }
    now_ = 0;
    deadline_ = BusyTicks + ShowTicks * pendingCount_;
    failure_.clear();
}

bool StepChecker::Fail(const std::string& what) {
    failure_ = what + "\n  caches: " + DescribeCaches() + "\n  queue: " + DescribeQueue() +
               "\n  BusyTicks: " + std::to_string(BusyTicks);
    return false;
}

bool StepChecker::Run(const Step& step) {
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
        return RunTicks(step);
    }
    if (!passed || !CheckRules("the step") || !CheckQueue()) {
        return false;
    }
    reached_.LongestQueue = std::max(reached_.LongestQueue, pendingCount_);
    reached_.QueueAtCapacity += pendingCount_ == QueueCapacity ? 1 : 0;
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        if (Caches[p][LineCount].Block != 0) {
            ++reached_.FullCaches;
            break;
        }
    }
    return true;
}

bool StepChecker::RunAccess(const Step& step) {
    const std::uint8_t p = step.Processor;
    const std::uint8_t b = step.Block;
    const bool read = step.Kind == StepKind::Read;
    Table before;
    std::memcpy(before, Caches, sizeof before);
    const std::uint8_t busyBefore = BusyTicks;
    const std::size_t historyBefore = Fake.History.size();
    Fake.Processor = p;
    Fake.Read = read;

    const Text caption = AccessBlock(b);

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

    // The transfers it owes: a miss reads from memory, after the write-back of a Modified copy.
    const std::uint8_t ownBefore = before[p][FirstLine(before, p, b)].State;
    bool othersValid = false;
    if (!IsValid(ownBefore)) {
        std::uint8_t owner = 0;
        for (std::uint8_t q = 1; q <= ProcessorCount; ++q) {
            const std::uint8_t state = before[q][FirstLine(before, q, b)].State;
            othersValid = othersValid || IsValid(state);
            owner = state == csModified ? q : owner;
        }
        if (owner != 0) {
            pending_[pendingCount_++] = {0, owner, b};
        }
        pending_[pendingCount_++] = {p, 0, b};
    }

    const std::uint8_t line = FirstLine(Caches, p, b);
    const std::uint8_t own = Caches[p][line].State;
    if (read) {
        const std::uint8_t expected =
            IsValid(ownBefore) ? ownBefore : (othersValid ? csShared : csExclusive);
        if (own != expected) {
            return Fail("after a read the first line of the block is " +
                        std::string(StateLetter(own)) + ", not " +
                        std::string(StateLetter(expected)));
        }
    } else if (own != csModified) {
        return Fail("after a write the first line of the block is not Modified");
    }
    for (std::uint8_t q = 1; q <= ProcessorCount; ++q) {
        const std::uint8_t state = Caches[q][FirstLine(Caches, q, b)].State;
        const bool held = IsValid(before[q][FirstLine(before, q, b)].State);
        if (q != p && IsValid(state) && (!read || state != csShared || own != csShared)) {
            return Fail("after the access processor " + std::to_string(q) + " holds the block " +
                        std::string(StateLetter(state)));
        }
        if (q != p && read && held && state != csShared) {
            return Fail("the read took processor " + std::to_string(q) + "'s copy of the block");
        }
    }
    for (std::uint8_t q = 1; q <= ProcessorCount; ++q) {
        for (std::uint8_t e = 1; e <= LineCount; ++e) {
            const CacheLine was = before[q][e];
            const CacheLine is = Caches[q][e];
            const bool placed = q == p && e == line && (was.Block == 0 || was.State == csInvalid);
            const bool sameBlock = was.Block == b && is.Block == b;
            const bool staleStays = !(q != p && was.Block == b && was.State == csInvalid);
            if (!SameLine(was, is) && !placed && !(sameBlock && staleStays)) {
                return Fail("the access changed line " + std::to_string(e) + " of processor " +
                            std::to_string(q));
            }
        }
    }
    const bool changed = !SameTable(before, Caches);
    if (!CheckHistoryGrowth(historyBefore, changed ? 1 : 0)) {
        return false;
    }
    StartDeadline();
    return true;
}

// Evicts the block from the processor in `table` as the protocol says, and
// records its write-back; false when the processor holds no line of it.
bool StepChecker::ExpectEviction(Table& table, std::uint8_t p, std::uint8_t block) {
    const std::uint8_t victim = FirstLine(table, p, block);
    if (victim == 0) {
        return false;
    }
    const std::uint8_t state = table[p][victim].State;
    if (state == csModified) {
        pending_[pendingCount_++] = {0, p, block};
    }
    if (state == csShared) {
        std::uint8_t others = 0;
        std::uint8_t last = 0;
        for (std::uint8_t q = 1; q <= ProcessorCount; ++q) {
            const std::uint8_t e = FirstLine(table, q, block);
            if (q != p && table[q][e].State == csShared) {
                ++others;
                last = q;
            }
        }
        if (others == 1) {
            table[last][FirstLine(table, last, block)].State = csExclusive;
        }
    }
    for (std::uint8_t e = victim; e <= LineCount; ++e) {
        table[p][e] = table[p][e + 1];
    }
    return true;
}

bool StepChecker::RunEviction(const Step& step) {
    const std::uint8_t p = step.Processor;
    Table expected;
    std::memcpy(expected, Caches, sizeof expected);
    const std::uint8_t busyBefore = BusyTicks;
    const bool full = UsedLines(expected, p) == LineCount;
    const std::size_t historyBefore = Fake.History.size();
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

bool StepChecker::RunTicks(const Step& step) {
    if (step.Ticks != UntilIdle) {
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
    const unsigned due = TicksDue();
    Transfer shown{};

    const TickAction action = CountDownTick(shown);

    if (!SameTable(before, Caches)) {
        return Fail("a tick changed the caches");
    }
    if (action == TickAction::Show) {
        if (pendingCount_ == 0 || !SameTransfer(shown, pending_[0])) {
            return Fail(
                "the tick showed " + DescribeTransfer(shown) + ", not " +
                (pendingCount_ == 0 ? std::string("nothing") : DescribeTransfer(pending_[0])));
        }
        --pendingCount_;
        std::memmove(pending_, pending_ + 1, pendingCount_ * sizeof(Transfer));
        if (BusyTicks != ShowTicks) {
            return Fail("a transfer is on show for " + std::to_string(BusyTicks) + " ticks");
        }
    } else if (action == TickAction::Redraw) {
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
    const std::size_t grown = Fake.History.size() - before;
    if (grown != lines) {
        return Fail("History gained " + std::to_string(grown) + " lines, not " +
                    std::to_string(lines));
    }
    return true;
}

bool StepChecker::CheckQueue() {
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
    return true;
}

void StepChecker::StartDeadline() {
    deadline_ = now_ + EvictionDelay + ShowTicks * pendingCount_;
}

bool StepChecker::CheckDeadline() {
    if (BusyTicks != 0 && now_ >= deadline_) {
        return Fail("the busy period has not ended " + std::to_string(now_ - deadline_) +
                    " ticks after its due tick");
    }
    return true;
}
