// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cache_notation.h"

#include "lesson_writer.h"
#include "step_effect.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "played_machine.h"
#include "protocol.h"
#include "transfer_queue.h"

#include <sstream>
#include <stdexcept>

namespace {

// The state a line's word starts with ("Sc" and "Sm" take two letters), and
// how many letters it takes.
std::uint8_t StateOf(const std::string& word, std::size_t& letters) {
    // A lone S, or S before a digit, is plain Shared: "S7" takes one letter and "Sm7" two, so the
    // caller finds the block number 7 right after the letters in both.
    letters = word.size() > 1 && word[0] == 'S' && (word[1] == 'c' || word[1] == 'm') ? 2 : 1;
    if (letters == 2) {
        return word[1] == 'c' ? csSharedClean : csSharedModified;
    }
    const char letter = word[0];
    switch (letter) {
    case 'M':
        return csModified;
    case 'E':
        return csExclusive;
    case 'S':
        return csShared;
    case 'I':
        return csInvalid;
    case 'O':
        return csOwned;
    case 'F':
        return csForward;
    default:
        throw std::invalid_argument(std::string("no state letter: ") + letter);
    }
}

} // namespace

// Empties the whole cache before reading a word, so nothing from an earlier seeding survives. A
// bad word throws midway and leaves the lines before it filled.
void SeedCache(std::uint8_t processor, std::string_view lines, Machine& machine) {
    for (std::uint8_t e = 0; e < EntryCount; ++e) {
        machine.Caches[processor][e] = {csEmpty, 0};
    }
    std::istringstream words{std::string(lines)};
    std::string word;
    std::uint8_t e = 1;
    while (words >> word) {
        // Tested before the write: LineCount words fit, and the next one throws instead of going
        // past the last line.
        if (e > LineCount) {
            throw std::invalid_argument("more than twelve lines");
        }
        std::size_t letters = 1;
        const std::uint8_t state = StateOf(word, letters);
        // stoi throws too when no digits follow the state letters.
        machine.Caches[processor][e++] = {
            state, static_cast<std::uint8_t>(std::stoi(word.substr(letters)))};
    }
}

void SeedCaches(std::string_view caches, Machine& machine) {
    std::uint8_t processor = 1;
    std::size_t start = 0;
    while (processor <= ProcessorCount) {
        const std::size_t bar = caches.find('|', start);
        // For "M5 | S7" the first bar is at 3, so cache 1 gets "M5 " and cache 2 " S7"; reading by
        // words drops the spaces.
        SeedCache(processor++,
                  caches.substr(start, bar == std::string_view::npos ? std::string_view::npos
                                                                     : bar - start),
                  machine);
        if (bar == std::string_view::npos) {
            break;
        }
        // After a trailing bar, start equals the text's length, which substr accepts, so the next
        // cache is seeded empty.
        start = bar + 1;
    }
    // Processors the text does not reach are emptied, not left as they were.
    while (processor <= ProcessorCount) {
        SeedCache(processor++, "", machine);
    }
}

std::string DescribeCache(std::uint8_t processor, const Machine& machine) {
    // The lessons' own writer: a cache reads alike in tests and in lessons.
    return FormatCache(ObserveCaches(machine).Caches[ValidProcessor(processor) - 1]);
}

std::string DescribeCaches(const Machine& machine) {
    std::string text;
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        // The bar goes before each processor but the first, so a section's place still tells its
        // processor when a cache is empty.
        if (p > 1) {
            text += " | ";
        }
        text += DescribeCache(p, machine);
    }
    return text;
}

std::string DescribeTransfer(const Transfer& transfer) {
    std::string text;
    switch (KindOf(transfer)) {
    case TransferKind::CacheToCache:
        text = 'C' + std::to_string(transfer.WriteFromCache) + '>' +
               std::to_string(transfer.ReadIntoCache);
        break;
    case TransferKind::WriteBack:
        text = 'W' + std::to_string(transfer.WriteFromCache);
        break;
    case TransferKind::Update:
        text = 'U' + std::to_string(transfer.WriteFromCache);
        break;
    // A transfer of no kind takes the read's form, with whatever its fields hold.
    case TransferKind::MemoryRead:
    case TransferKind::None:
        text = 'R' + std::to_string(transfer.ReadIntoCache);
        break;
    }
    return text + ':' + std::to_string(transfer.TransferBlock);
}

std::string DescribeQueue(const Machine& machine) {
    const TransferQueue& queue = machine.Queue;
    std::string text;
    // Stops at the first free slot, so pending transfers must lie together from slot 0; one behind
    // a gap would not show. The bound is tested first, to keep k within the slots.
    for (std::uint8_t k = 0; k < QueueSlots && !IsSlotFree(queue, k); ++k) {
        if (!text.empty()) {
            text += ' ';
        }
        text += DescribeTransfer(
            {queue.ReadIntoCache[k], queue.WriteFromCache[k], queue.TransferBlock[k]});
    }
    return text;
}

void SeedQueue(std::string_view queue, Machine& machine) {
    TransferQueue& slots = machine.Queue;
    ResetTransferQueue(slots);
    std::istringstream words{std::string(queue)};
    std::string word;
    std::uint8_t k = 0;
    while (words >> word) {
        const std::size_t colon = word.find(':');
        const std::size_t arrow = word.find('>');
        // In "C3>1:5" the arrow is at 2 and the colon at 4. An arrow after the colon does not
        // count.
        const bool cacheToCache = word[0] == 'C' && arrow != std::string::npos && arrow < colon;
        // Only W, R and C words are taken; the U form that DescribeTransfer can write throws here.
        if (k == QueueSlots || (word[0] != 'W' && word[0] != 'R' && !cacheToCache) ||
            colon == std::string::npos) {
            throw std::invalid_argument("no transfer, or no room for it: " + word);
        }
        // Reads the digits from `from` up to but not including `to`: "C3>1:5" gives 3, 1 and 5.
        const auto number = [&](std::size_t from, std::size_t to) {
            return static_cast<std::uint8_t>(std::stoi(word.substr(from, to - from)));
        };
        if (cacheToCache) {
            slots.WriteFromCache[k] = number(1, arrow);
            slots.ReadIntoCache[k] = number(arrow + 1, colon);
        } else {
            (word[0] == 'W' ? slots.WriteFromCache : slots.ReadIntoCache)[k] = number(1, colon);
        }
        // The slot advances only here, after its cache numbers and block are in.
        slots.TransferBlock[k++] = number(colon + 1, word.size());
    }
}

// Replaces the machine as a whole, so no field carries over from one test to the next; a machine
// that a test made for itself is not touched.
void ResetModel() {
    PlayedMachine = StartingMachine(protocolMesi);
}
