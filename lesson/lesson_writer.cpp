// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lesson_writer.h"

#include "protocol.h"

#include <span>

std::string FormatProtocolLine(std::uint8_t protocol) {
    return "protocol " + std::string(ProtocolKey(protocol));
}

std::string FormatStateLetters(std::uint8_t protocol, std::string_view last) {
    const std::span<const std::uint8_t> states = TableOf(protocol).States;
    std::string letters;
    for (std::size_t i = 0; i < states.size(); ++i) {
        // The first letter is tested for before the last, so a table of one state gets no
        // separator. With four states, i = 1 and 2 take a comma and i = 3 takes `last`.
        letters += i == 0 ? "" : i + 1 == states.size() ? last : ", ";
        letters += StateLetter(states[i]);
    }
    return letters;
}

std::string_view OperationWord(std::uint8_t operation) {
    switch (operation) {
    case opRead:
        return "read";
    case opWrite:
        return "write";
    case opEvict:
        return "evict";
    case opClear:
        return "clear";
    // An operation outside the four gives an empty view, not an error, so callers can append the
    // result unchecked.
    default:
        return {};
    }
}

std::string FormatLessonStep(const LessonStep& step) {
    std::string text = std::to_string(step.Processor);
    text += ' ';
    text += OperationWord(step.Operation);
    // A clear acts on the whole cache and names no block, so its line ends at the word, as the
    // reader's syntax has it.
    if (step.Operation != opClear) {
        text += ' ';
        text += std::to_string(step.Block);
    }
    return text;
}

void AppendCache(std::string& text, const CacheExpect& cache) {
    // Built in place: the batch run writes the caches after every step.
    char line[LineCount * 5];
    // Five bytes an entry are the worst case: a space, two state letters and two digits. `length`
    // marks the bytes used, so no terminator is needed.
    std::size_t length = 0;
    // The second bound keeps a Count above LineCount from running past the buffer, which is sized
    // for LineCount entries.
    for (std::uint8_t i = 0; i < cache.Count && i < LineCount; ++i) {
        if (i > 0) {
            line[length++] = ' ';
        }
        const CacheLine entry = cache.Lines[i];
        // An empty entry shows as '-', and a state that has no letter as '?' below, so each entry
        // keeps a visible mark before its block number.
        const std::string_view letter = entry.State == csEmpty ? "-" : StateLetter(entry.State);
        // Dragon's Sc and Sm take two letters.
        for (const char c : letter.empty() ? std::string_view("?") : letter) {
            line[length++] = c;
        }
        // Block 12 gives '1' (12 / 10 % 10) and then '2' (12 % 10); block 5 gives '5' alone. The
        // remainders hold each part to one digit, which the five bytes an entry rely on.
        if (entry.Block >= 10) {
            line[length++] = static_cast<char>('0' + entry.Block / 10 % 10);
        }
        line[length++] = static_cast<char>('0' + entry.Block % 10);
    }
    text.append(line, length);
}

std::string FormatCache(const CacheExpect& cache) {
    std::string text;
    AppendCache(text, cache);
    return text;
}

void AppendCaches(std::string& text, const CachesExpect& caches) {
    // The text may already hold something, so whether this call has written anything is judged
    // from its starting size and not from emptiness.
    const std::size_t start = text.size();
    AppendCache(text, caches.Caches[0]);
    for (std::uint8_t p = 1; p < ProcessorCount; ++p) {
        // With lines in the second cache alone, the first '|' gets no space before it, then " S5"
        // follows, and the last two bars each bring their own space: "| S5 | |".
        if (text.size() != start) {
            text += ' ';
        }
        text += '|';
        if (caches.Caches[p].Count != 0) {
            text += ' ';
            AppendCache(text, caches.Caches[p]);
        }
    }
}

std::string FormatCaches(const CachesExpect& caches) {
    std::string text;
    AppendCaches(text, caches);
    return text;
}

std::string FormatBlockStates(const BlockExpect& block) {
    std::string text;
    for (std::uint8_t p = 0; p < ProcessorCount; ++p) {
        if (p > 0) {
            text += ' ';
        }
        // A state without a letter is written '-', which is how a cache that holds no line of the
        // block appears.
        const std::string_view letter = StateLetter(block.States[p]);
        text += letter.empty() ? std::string_view("-") : letter;
    }
    return text;
}

std::string FormatCachesExpect(const CachesExpect& caches) {
    return "expect " + FormatCaches(caches);
}

std::string FormatBlockExpect(const BlockExpect& block) {
    return "expect block " + std::to_string(block.Block) + ": " + FormatBlockStates(block);
}

std::string FormatBus(const BusExpect& bus) {
    // An empty list needs a mark of its own, since the reader takes '-' for a step without
    // transfers.
    if (bus.Count == 0) {
        return "-";
    }
    std::string text;
    for (std::uint8_t i = 0; i < bus.Count && i < QueueCapacity; ++i) {
        const BusTransfer& transfer = bus.Transfers[i];
        const auto digit = [](std::uint8_t processor) {
            return static_cast<char>('0' + processor % 10);
        };
        if (i > 0) {
            text += ' ';
        }
        // The third field is filled with 0, so the letter chosen depends on the two cache numbers
        // alone.
        switch (KindOf({transfer.ReadIntoCache, transfer.WriteFromCache, 0})) {
        case TransferKind::CacheToCache:
            text += 'C';
            // The sender comes first: WriteFromCache 1 and ReadIntoCache 2 give "C1>2".
            text += digit(transfer.WriteFromCache);
            text += '>';
            text += digit(transfer.ReadIntoCache);
            break;
        case TransferKind::WriteBack:
            text += 'W';
            text += digit(transfer.WriteFromCache);
            break;
        case TransferKind::Update:
            // Only the sender is named, because an update goes to the other copies at once and has
            // no single receiver.
            text += 'U';
            text += digit(transfer.WriteFromCache);
            break;
        case TransferKind::MemoryRead:
        // None shares the memory read's form, so every transfer visited adds a token and the
        // spaces between tokens stay right.
        case TransferKind::None:
            text += 'R';
            text += digit(transfer.ReadIntoCache);
            break;
        }
    }
    return text;
}

std::string_view FormatWriteBack(bool writeBack) {
    return writeBack ? "yes" : "no";
}

std::string FormatWriteBackExpect(bool writeBack) {
    // The view is turned into a string because + does not join a literal and a string_view.
    return "expect writeback: " + std::string(FormatWriteBack(writeBack));
}

std::string FormatBusExpect(const BusExpect& bus) {
    return "expect bus: " + FormatBus(bus);
}

// Kind decides which member is read; the others are ignored and need not hold anything meaningful.
std::string FormatLessonItem(const LessonItem& item) {
    switch (item.Kind) {
    case ItemKind::Step:
        return FormatLessonStep(item.Step);
    case ItemKind::ExpectCaches:
        return FormatCachesExpect(item.Caches);
    case ItemKind::ExpectBlock:
        return FormatBlockExpect(item.Block);
    case ItemKind::ExpectWriteBack:
        return FormatWriteBackExpect(item.WriteBack);
    case ItemKind::ExpectBus:
        return FormatBusExpect(item.Bus);
    }
    // Reached only when Kind holds a value outside the cases above; the result is then an empty
    // line.
    return {};
}
