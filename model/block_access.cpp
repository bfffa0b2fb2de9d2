#include "block_access.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "transfer_queue.h"
#include "window_port.h"

namespace {

// What the requester finds in its own cache.
enum class Own : std::uint8_t {
    Modified,
    Exclusive,
    Shared,
    Miss, // no line of the block, or only an invalid one
};

// What a miss finds in the other caches (FindInAllCaches).
enum class Others : std::uint8_t {
    NotAsked, // a hit does not look
    NoCopy,   // no valid copy anywhere: 0 or 4
    Clean,    // Exclusive or Shared copies: 2 or 3
    Dirty,    // one Modified copy: 1
};

enum class Sentence : std::uint8_t {
    None,
    R1, // the block was read into the requester's cache
    R2, // the owner wrote it back, then it was read into the requester's cache
    W1, // the block was read into the requester's cache and modified
    W2, // the owner wrote it back, then it was read into the requester's cache and modified
    W3, // the block was modified in the requester's cache
};

// One transition, its steps in the order they run: invalidate every other
// copy, put the requester's line in its new state, turn the copies elsewhere
// Shared, queue the owner's write-back and the read from memory, log.
struct Rule {
    bool Write;
    Own OwnState;
    Others Found;
    bool InvalidateCopies;
    std::uint8_t Place;  // PlaceLine with this state; csEmpty places nothing
    bool UpgradeOwn;     // the requester's own line becomes Modified
    bool ShareCopies;    // every valid copy becomes Shared
    bool WriteBack;      // the Modified owner writes the block to memory
    bool ReadFromMemory; // memory sends the block to the requester
    Sentence Logged;
};

// clang-format off
constexpr Rule Rules[] = {
    // write  own               others            inval  place        upgr   share  wback  read   sentence
    {false, Own::Modified,  Others::NotAsked, false, csEmpty,     false, false, false, false, Sentence::None},
    {false, Own::Exclusive, Others::NotAsked, false, csEmpty,     false, false, false, false, Sentence::None},
    {false, Own::Shared,    Others::NotAsked, false, csEmpty,     false, false, false, false, Sentence::None},
    {false, Own::Miss,      Others::NoCopy,   false, csExclusive, false, false, false, true,  Sentence::R1},
    {false, Own::Miss,      Others::Clean,    false, csShared,    false, true,  false, true,  Sentence::R1},
    {false, Own::Miss,      Others::Dirty,    false, csShared,    false, true,  true,  true,  Sentence::R2},
    {true,  Own::Modified,  Others::NotAsked, false, csEmpty,     false, false, false, false, Sentence::None},
    {true,  Own::Exclusive, Others::NotAsked, false, csEmpty,     true,  false, false, false, Sentence::W3},
    {true,  Own::Shared,    Others::NotAsked, true,  csModified,  false, false, false, false, Sentence::W3},
    {true,  Own::Miss,      Others::NoCopy,   false, csModified,  false, false, false, true,  Sentence::W1},
    {true,  Own::Miss,      Others::Clean,    true,  csModified,  false, false, false, true,  Sentence::W1},
    {true,  Own::Miss,      Others::Dirty,    true,  csModified,  false, false, true,  true,  Sentence::W2},
};
// clang-format on

Own ClassifyOwn(std::uint8_t state) {
    switch (state) {
    case csModified:
        return Own::Modified;
    case csExclusive:
        return Own::Exclusive;
    case csShared:
        return Own::Shared;
    default:
        return Own::Miss;
    }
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

const Rule* FindRule(bool write, Own own, Others found) {
    for (const Rule& rule : Rules) {
        if (rule.Write == write && rule.OwnState == own && rule.Found == found) {
            return &rule;
        }
    }
    return nullptr;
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

void Apply(const Rule& rule, std::uint8_t p, std::uint8_t ownLine, std::uint8_t owner,
           std::uint8_t b) {
    if (rule.InvalidateCopies) {
        SetCopiesState(b, csInvalid);
    }
    if (rule.Place != csEmpty) {
        PlaceLine(p, rule.Place, b);
    }
    if (rule.UpgradeOwn) {
        Caches[p][ownLine].State = csModified;
    }
    if (rule.ShareCopies) {
        // After a Modified owner, its line is the only other valid copy.
        SetCopiesState(b, csShared);
    }
    if (rule.WriteBack) {
        AppendTransfer({0, owner, b});
    }
    if (rule.ReadFromMemory) {
        AppendTransfer({p, 0, b});
    }
    LogSentence(rule.Logged, p, owner, b);
}

} // namespace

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
    const bool write = !ReadSelected();
    const std::uint8_t ownLine = FindLine(p, block);
    const Own own = ClassifyOwn(Caches[p][ownLine].State);

    std::uint8_t owner = 0;
    std::uint8_t ownerLine = 0;
    Others found = Others::NotAsked;
    if (own == Own::Miss) {
        found = ClassifyOthers(FindInAllCaches(block, owner, ownerLine));
    }
    if (const Rule* rule = FindRule(write, own, found)) {
        Apply(*rule, p, ownLine, owner, block);
    }
    return caption;
}
