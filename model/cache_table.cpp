#include "cache_table.h"

CacheLine Caches[ProcessorCount + 1][EntryCount] = {};

bool IsValid(std::uint8_t state) {
    return state == csModified || state == csExclusive || state == csShared;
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

std::uint8_t FindLine(std::uint8_t processor, std::uint8_t block) {
    if (processor < 1 || processor > ProcessorCount) {
        return 0;
    }
    for (std::uint8_t e = 1; e <= LineCount; ++e) {
        const std::uint8_t held = Caches[processor][e].Block;
        if (held == 0) {
            return 0; // the used lines end here
        }
        if (held == block) {
            return e;
        }
    }
    return 0;
}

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

void SetCopiesState(std::uint8_t block, std::uint8_t state) {
    for (std::uint8_t i = 1; i <= ProcessorCount; ++i) {
        for (std::uint8_t e = 1; e <= LineCount && Caches[i][e].Block != 0; ++e) {
            CacheLine& entry = Caches[i][e];
            if (entry.Block == block && entry.State != csInvalid) {
                entry.State = state;
            }
        }
    }
}
