// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cache_table.h"

namespace {

// How many lines from line 1 hold a block. The lines of a cache stay contiguous
// from line 1, so every scan of a cache stops at the first empty line: here.
std::uint8_t UsedLines(const CacheRows& caches, std::uint8_t processor) {
    // Processors and lines count from 1. A number out of range reads as an empty cache instead of
    // indexing past the table.
    if (processor < 1 || processor > ProcessorCount) {
        return 0;
    }
    std::uint8_t used = 0;
    // The bound is tested first, so the index never passes LineCount. An Invalid line still names
    // its block and counts as used.
    while (used < LineCount && caches[processor][used + 1].Block != 0) {
        ++used;
    }
    return used;
}

} // namespace

// Any number out of range, 0 included, becomes the last processor, so the result can index the
// table.
std::uint8_t ValidProcessor(std::uint8_t processor) {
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
    case csForward:
        return "F";
    case csSharedClean:
        return "Sc";
    case csSharedModified:
        return "Sm";
    default:
        // A code without a letter gives an empty view.
        return {};
    }
}

void ResetCaches(CacheRows& caches) {
    for (auto& row : caches) {
        for (auto& entry : row) {
            // Block 0 is what marks a line as empty for the scans.
            entry = {csEmpty, 0};
        }
    }
}

// The line found may be Invalid, so a caller that needs a usable copy has to look at its state. 0
// means not held, and block 0 is never found because the scan stops at the first empty line.
std::uint8_t FindLine(const CacheRows& caches, std::uint8_t processor, std::uint8_t block) {
    if (processor < 1 || processor > ProcessorCount) {
        return 0;
    }
    // One pass, to the first empty line at the latest (UsedLines).
    const CacheLine* lines = caches[processor];
    for (std::uint8_t e = 1; e <= LineCount && lines[e].Block != 0; ++e) {
        if (lines[e].Block == block) {
            return e;
        }
    }
    return 0;
}

bool IsFull(const CacheRows& caches, std::uint8_t processor) {
    // Invalid lines count too, so a full cache may still have a line that PlaceLine can reuse.
    return UsedLines(caches, processor) == LineCount;
}

std::uint8_t CountCopies(const CacheRows& caches, std::uint8_t block, std::uint8_t state) {
    std::uint8_t count = 0;
    for (std::uint8_t i = 1; i <= ProcessorCount; ++i) {
        const std::uint8_t used = UsedLines(caches, i);
        for (std::uint8_t e = 1; e <= used; ++e) {
            const CacheLine& entry = caches[i][e];
            count += entry.Block == block && entry.State == state ? 1 : 0;
        }
    }
    return count;
}

// Returns the state of the first valid copy in processor order, csInvalid when there are just
// invalid ones, and 0 when there are none. `processor` and `line` are written for a valid copy
// alone.
std::uint8_t FindInAllCaches(const CacheRows& caches, std::uint8_t block, std::uint8_t& processor,
                             std::uint8_t& line) {
    std::uint8_t result = 0;
    for (std::uint8_t i = 1; i <= ProcessorCount; ++i) {
        const std::uint8_t e = FindLine(caches, i, block);
        if (e == 0) {
            continue;
        }
        const std::uint8_t state = caches[i][e].State;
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

// Prefers an owner, then the first valid copy, then csInvalid, and skips the cache of `except`. As
// above, the two outputs are set for a valid copy alone.
std::uint8_t FindOwner(const CacheRows& caches, std::uint8_t block, std::uint8_t& processor,
                       std::uint8_t& line, std::uint8_t except) {
    std::uint8_t result = 0;
    for (std::uint8_t i = 1; i <= ProcessorCount; ++i) {
        const std::uint8_t e = i != except ? FindLine(caches, i, block) : 0;
        if (e == 0) {
            continue;
        }
        const std::uint8_t state = caches[i][e].State;
        // A plain valid copy is remembered once, while an owner replaces it. With S in cache 1 and
        // O in cache 3 the search notes cache 1, goes on, and returns O with processor 3.
        if (IsOwner(state) || (IsValid(state) && !IsValid(result))) {
            processor = i;
            line = e;
            result = state;
            // An owner ends the search; so does an Exclusive copy, which stands alone.
            if (IsOwner(state) || state == csExclusive) {
                return state;
            }
        } else if (result == 0) {
            result = csInvalid;
        }
    }
    return result;
}

void CountStates(const CacheRows& caches, std::uint8_t block,
                 std::uint8_t (&counts)[StateCodeCount]) {
    // The counts are set and not added to, so the caller's array needs no preparation.
    for (std::uint8_t& count : counts) {
        count = 0;
    }
    for (std::uint8_t i = 1; i <= ProcessorCount; ++i) {
        const std::uint8_t used = UsedLines(caches, i);
        for (std::uint8_t e = 1; e <= used; ++e) {
            const CacheLine& entry = caches[i][e];
            // The second test keeps an unknown state code from writing outside the array.
            if (entry.Block == block && entry.State < StateCodeCount) {
                ++counts[entry.State];
            }
        }
    }
}

// Without an empty or Invalid line nothing is placed and nothing is reported, so room has to be
// made beforehand.
void PlaceLine(CacheRows& caches, std::uint8_t processor, std::uint8_t state, std::uint8_t block) {
    if (processor < 1 || processor > ProcessorCount) {
        return;
    }
    for (std::uint8_t e = 1; e <= LineCount; ++e) {
        CacheLine& entry = caches[processor][e];
        // Taking the first such line leaves no gap among the used ones. A block that comes back
        // also lands no lower than its own Invalid copy, so a scan from the top meets the valid
        // one first.
        if (entry.Block == 0 || entry.State == csInvalid) {
            entry = {state, block};
            return;
        }
    }
}

void SetCopiesState(CacheRows& caches, std::uint8_t block, std::uint8_t state,
                    std::uint8_t except) {
    for (std::uint8_t i = 1; i <= ProcessorCount; ++i) {
        const std::uint8_t used = i != except ? UsedLines(caches, i) : 0;
        for (std::uint8_t e = 1; e <= used; ++e) {
            CacheLine& entry = caches[i][e];
            // Invalid copies are left alone, or a change to Shared would bring stale ones back. A
            // copy set to Invalid keeps its block, so the lines stay contiguous.
            if (entry.Block == block && entry.State != csInvalid) {
                entry.State = state;
            }
        }
    }
}

BlockStateRow BlockStates(const CacheRows& caches, std::uint8_t block) {
    BlockStateRow states{};
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        // Processor 1 is at index 0 in this row, unlike in the table.
        std::uint8_t& state = states[p - 1];
        for (std::uint8_t e = 1; e <= LineCount && block != 0 && caches[p][e].Block != 0; ++e) {
            if (caches[p][e].Block == block && (state == csEmpty || IsValid(caches[p][e].State))) {
                state = caches[p][e].State;
            }
        }
    }
    return states;
}

// The window's caches.

void ResetCaches() {
    // From here on each function passes Caches to its namesake above, so both forms follow the
    // same rules.
    ResetCaches(Caches);
}

std::uint8_t FindLine(std::uint8_t processor, std::uint8_t block) {
    return FindLine(Caches, processor, block);
}

std::uint8_t FindInAllCaches(std::uint8_t block, std::uint8_t& processor, std::uint8_t& line) {
    return FindInAllCaches(Caches, block, processor, line);
}

std::uint8_t FindOwner(std::uint8_t block, std::uint8_t& processor, std::uint8_t& line) {
    return FindOwner(Caches, block, processor, line);
}

bool IsFull(std::uint8_t processor) {
    return IsFull(Caches, processor);
}

std::uint8_t CountCopies(std::uint8_t block, std::uint8_t state) {
    return CountCopies(Caches, block, state);
}

void CountStates(std::uint8_t block, std::uint8_t (&counts)[StateCodeCount]) {
    CountStates(Caches, block, counts);
}

void PlaceLine(std::uint8_t processor, std::uint8_t state, std::uint8_t block) {
    PlaceLine(Caches, processor, state, block);
}

void SetCopiesState(std::uint8_t block, std::uint8_t state) {
    SetCopiesState(Caches, block, state);
}
