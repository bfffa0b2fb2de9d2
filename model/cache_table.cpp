// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cache_table.h"

CacheLine Caches[ProcessorCount + 1][EntryCount] = {};

namespace {

// How many lines from line 1 hold a block. The lines of a cache stay contiguous
// from line 1, so every scan of a cache stops at the first empty line: here.
std::uint8_t UsedLines(std::uint8_t processor) {
    if (processor < 1 || processor > ProcessorCount) {
        return 0;
    }
    std::uint8_t used = 0;
    while (used < LineCount && Caches[processor][used + 1].Block != 0) {
        ++used;
    }
    return used;
}

} // namespace

std::uint8_t ValidProcessor(std::uint8_t processor) {
    // Both 0 and a number too large become the last processor, so the result can index Caches.
    return processor >= 1 && processor <= ProcessorCount ? processor : ProcessorCount;
}

std::string_view StateLetter(std::uint8_t state) {
    switch (state) {
    case csModified:
        return "M";
    case csExclusive:
        return "E";
    case csShared:
        return "S";
    case csInvalid:
        return "I";
    case csOwned:
        return "O";
    default:
        return {};
    }
}

void ResetCaches() {
    for (auto& row : Caches) {
        for (auto& entry : row) {
            entry = {csEmpty, 0};
        }
    }
}

// Returns the first line with the block even when that line is Invalid, so callers must look at
// its state too.
std::uint8_t FindLine(std::uint8_t processor, std::uint8_t block) {
    if (processor < 1 || processor > ProcessorCount) {
        return 0;
    }
    // One pass, to the first empty line at the latest (UsedLines).
    const CacheLine* lines = Caches[processor];
    for (std::uint8_t e = 1; e <= LineCount && lines[e].Block != 0; ++e) {
        if (lines[e].Block == block) {
            return e;
        }
    }
    return 0;
}

bool IsFull(std::uint8_t processor) {
    return UsedLines(processor) == LineCount;
}

std::uint8_t CountCopies(std::uint8_t block, std::uint8_t state) {
    std::uint8_t count = 0;
    for (std::uint8_t i = 1; i <= ProcessorCount; ++i) {
        const std::uint8_t used = UsedLines(i);
        for (std::uint8_t e = 1; e <= used; ++e) {
            const CacheLine& entry = Caches[i][e];
            count += entry.Block == block && entry.State == state ? 1 : 0;
        }
    }
    return count;
}

// The lowest-numbered processor with a valid copy wins. When only Invalid copies exist the result
// is csInvalid, and `processor` and `line` are left untouched.
std::uint8_t FindInAllCaches(std::uint8_t block, std::uint8_t& processor, std::uint8_t& line) {
    std::uint8_t result = 0;
    for (std::uint8_t i = 1; i <= ProcessorCount; ++i) {
        const std::uint8_t e = FindLine(i, block);
        if (e == 0) {
            continue;
        }
        const std::uint8_t state = Caches[i][e].State;
        if (IsValid(state)) {
            processor = i;
            line = e;
            return state;
        }
        // An invalid first copy: no valid copy can follow it in this cache.
        result = csInvalid;
    }
    return result;
}

// Prefers an M or O copy to a Shared one met earlier. With S in cache 1 and O in cache 3, cache 1
// is noted first, then cache 3 replaces it and ends the search.
std::uint8_t FindOwner(std::uint8_t block, std::uint8_t& processor, std::uint8_t& line) {
    std::uint8_t result = 0;
    for (std::uint8_t i = 1; i <= ProcessorCount; ++i) {
        const std::uint8_t e = FindLine(i, block);
        if (e == 0) {
            continue;
        }
        const std::uint8_t state = Caches[i][e].State;
        const bool owner = state == csModified || state == csOwned;
        // A second Shared copy does not replace the first, as `result` is already valid by then.
        if (owner || (IsValid(state) && !IsValid(result))) {
            processor = i;
            line = e;
            result = state;
            // Only beside Shared copies may an owner still follow.
            if (state != csShared) {
                return state;
            }
        } else if (result == 0) {
            // Noted only while nothing else is found, so an Invalid copy cannot hide a valid one
            // from an earlier cache.
            result = csInvalid;
        }
    }
    return result;
}

void CountStates(std::uint8_t block, std::uint8_t (&counts)[StateCodeCount]) {
    for (std::uint8_t& count : counts) {
        count = 0;
    }
    for (std::uint8_t i = 1; i <= ProcessorCount; ++i) {
        const std::uint8_t used = UsedLines(i);
        for (std::uint8_t e = 1; e <= used; ++e) {
            const CacheLine& entry = Caches[i][e];
            // The state is used as an index below, so a code outside the array must be skipped.
            if (entry.Block == block && entry.State < StateCodeCount) {
                ++counts[entry.State];
            }
        }
    }
}

// Stores nothing when all the lines hold valid blocks.
void PlaceLine(std::uint8_t processor, std::uint8_t state, std::uint8_t block) {
    if (processor < 1 || processor > ProcessorCount) {
        return;
    }
    for (std::uint8_t e = 1; e <= LineCount; ++e) {
        CacheLine& entry = Caches[processor][e];
        if (entry.Block == 0 || entry.State == csInvalid) {
            entry = {state, block};
            return;
        }
    }
}

// Changes the copies in all the caches, the requester's own included, so a write must invalidate
// before it places its new line.
void SetCopiesState(std::uint8_t block, std::uint8_t state) {
    for (std::uint8_t i = 1; i <= ProcessorCount; ++i) {
        const std::uint8_t used = UsedLines(i);
        for (std::uint8_t e = 1; e <= used; ++e) {
            CacheLine& entry = Caches[i][e];
            // Invalid copies are passed over; otherwise sharing a block would bring stale ones
            // back to life.
            if (entry.Block == block && entry.State != csInvalid) {
                entry.State = state;
            }
        }
    }
}
