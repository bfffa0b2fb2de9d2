#include "block_eviction.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "text.h"
#include "transfer_queue.h"
#include "window_port.h"

namespace {

std::uint8_t CountSharedCopies(std::uint8_t block) {
    std::uint8_t count = 0;
    for (std::uint8_t i = 1; i <= ProcessorCount; ++i) {
        for (std::uint8_t e = 1; e <= LineCount && Caches[i][e].Block != 0; ++e) {
            if (Caches[i][e].Block == block && Caches[i][e].State == csShared) {
                ++count;
            }
        }
    }
    return count;
}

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

std::uint8_t ValidProcessor(std::uint8_t p) {
    return p >= 1 && p <= ProcessorCount ? p : ProcessorCount;
}

} // namespace

void EvictBlock(std::uint8_t block) {
    const std::uint8_t p = ValidProcessor(SelectedProcessor());
    std::uint8_t victim = 0;
    for (std::uint8_t i = 1; i <= LineCount && victim == 0; ++i) {
        if (Caches[p][i].Block == 0) {
            return; // not held: nothing at all changes
        }
        if (Caches[p][i].Block == block) {
            victim = i;
        }
    }
    if (victim == 0) {
        // A full cache without the block: the countdown restarts all the same.
        BusyTicks = EvictionDelay;
        return;
    }

    LogEviction(p, block);
    switch (Caches[p][victim].State) {
    case csShared:
        // The victim is counted; when one other copy stays, it becomes the only one.
        if (CountSharedCopies(block) == 2) {
            SetCopiesState(block, csExclusive);
        }
        break;
    case csModified:
        AppendTransfer({0, p, block});
        break;
    default:
        break;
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
