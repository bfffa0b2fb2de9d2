// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "compare_report.h"

#include "lesson_writer.h"
#include "statistics_counters.h"

#include "protocol.h"

#include <algorithm>
#include <string>

namespace {

// Characters, not bytes: the labels are Russian.
std::size_t Width(std::string_view text) {
    // In UTF-8 every byte after a character's first has the form 10xxxxxx; counting the others
    // counts characters. "шина" is 8 bytes and gives 4.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void Pad(std::string& text, std::size_t width) {
    // `width` is the number of spaces to add, not the width to reach. Callers pass unsigned
    // differences, so the text being padded must never be wider than its column, or the difference
    // wraps to a huge count.
    text.append(width, ' ');
}

// Every transfer the window shows, and the transactions as the textbooks
// count them: a miss the owner answers is one, though it shows two.
constexpr std::string_view TransfersWords = "всего передач по шине";
constexpr std::string_view TotalWords = "транзакций шины, как в учебниках";

} // namespace

void ComparisonReport::Begin(std::string_view lesson, std::uint8_t own) {
    text += "урок: ";
    text += lesson;
    // NoExpects must be called before this, since the line is composed here and not revisited.
    if (!expectless) {
        text += "; ожидания проверяются по ";
        text += ProtocolName(own);
        text += ", протоколу урока";
    }
    text += '\n';
}

void ComparisonReport::Table(std::span<const std::uint8_t> protocols,
                             std::span<const LessonStatistics> statistics,
                             std::uint64_t differing) {
    // Of the two rows added below the counters only this label is measured: at 32 characters it is
    // longer than TransfersWords at 21. A longer label there would have to be measured too, or the
    // padding in `row` would wrap.
    std::size_t labels = Width(TotalWords);
    for (const Counter<BusStatistics>& counter : BusCounters) {
        labels = std::max(labels, Width(counter.Words));
    }
    // A column is as wide as its protocol's name or its largest count, and two
    // more; one more only, where two would not fit a terminal's 80 columns.
    std::size_t widths[ProtocolCount] = {};
    std::string numbers;
    std::size_t line = labels;
    for (std::size_t i = 0; i < protocols.size() && i < ProtocolCount; ++i) {
        numbers.clear();
        // No count printed in the column may have more digits than the larger of these two,
        // because `row` subtracts the digits from the width. With MESI and a largest count of
        // 12345 the width is 5 + 2 = 7.
        AppendNumber(numbers,
                     std::max(BusTransfers(statistics[i].Bus), statistics[i].Bus.Transactions));
        widths[i] = std::max(ProtocolName(protocols[i]).size(), numbers.size()) + 2;
        line += widths[i];
    }
    constexpr std::size_t TerminalColumns = 80;
    for (std::size_t i = 0; i < protocols.size() && i < ProtocolCount && line > TerminalColumns;
         ++i) {
        // `line` is not reduced in the loop, so either every column gives up one space or none
        // does. One space still parts the columns, even when the row remains over 80.
        --widths[i];
    }
    Pad(text, labels);
    for (std::size_t i = 0; i < protocols.size() && i < ProtocolCount; ++i) {
        Pad(text, widths[i] - ProtocolName(protocols[i]).size());
        text += ProtocolName(protocols[i]);
    }
    text += '\n';
    // `count` picks the number out of one protocol's bus statistics, so stored counters and
    // computed sums share the same layout. The label is padded by characters, the numbers by
    // digits.
    const auto row = [&](std::string_view words, auto count) {
        text += words;
        Pad(text, labels - Width(words));
        for (std::size_t i = 0; i < protocols.size() && i < ProtocolCount; ++i) {
            numbers.clear();
            AppendNumber(numbers, count(statistics[i].Bus));
            Pad(text, widths[i] - numbers.size());
            text += numbers;
        }
        text += '\n';
    };
    for (const Counter<BusStatistics>& counter : BusCounters) {
        row(counter.Words, [&](const BusStatistics& bus) { return bus.*counter.Of; });
    }
    row(TransfersWords, [](const BusStatistics& bus) { return BusTransfers(bus); });
    row(TotalWords, [](const BusStatistics& bus) { return bus.Transactions; });
    // With differing steps this ends in a heading, and the Differs calls that follow fill the list
    // beneath it; the count must therefore be known before the first of them.
    text +=
        differing == 0 ? "\nшаги, где кэши расходятся: нет\n" : "\nшаги, где кэши расходятся:\n";
    Written();
}

void ComparisonReport::Differs(std::uint64_t ordinal, const LessonItem& item,
                               std::span<const ProtocolStep> sides) {
    AppendStepHeading(ordinal, item);
    std::size_t names = 0;
    for (const ProtocolStep& side : sides) {
        names = std::max(names, ProtocolName(side.Protocol).size());
    }
    // A clear concerns no single block, so only its bus line is shown; SideBySide::Step likewise
    // leaves the block states out of its comparison for it.
    const bool block = item.Step.Operation != opClear;
    for (const ProtocolStep& side : sides) {
        text += "  ";
        text += ProtocolName(side.Protocol);
        text += ':';
        // Aligns what follows the colon: beside MESI, "MSI:" gets 4 - 3 + 1 = 2 spaces and "MESI:"
        // gets one.
        Pad(text, names - ProtocolName(side.Protocol).size() + 1);
        if (block) {
            text += "блок ";
            AppendNumber(text, item.Step.Block);
            text += ": ";
            text += FormatBlockStates({item.Step.Block, side.Outcome->Before});
            text += " → ";
            text += FormatBlockStates({item.Step.Block, side.Outcome->After});
            text += ", ";
        }
        AppendBus(side);
        text += '\n';
    }
    Written();
}

void ComparisonReport::AppendBus(const ProtocolStep& side) {
    text += "шина: ";
    const StepResult& outcome = *side.Outcome;
    if (side.Upgrade) {
        text += "аннулирование без передачи данных";
    }
    // The second bound keeps the read inside the transfer queue whatever the count says.
    for (std::uint8_t i = 0; i < outcome.TransferCount && i < QueueCapacity; ++i) {
        // The first transfer goes without a comma only when no upgrade words stand before it.
        text += i == 0 && !side.Upgrade ? "" : ", ";
        text += captions.Of(outcome.Transfers[i]);
    }
    if (!side.Upgrade && outcome.TransferCount == 0) {
        text += "нет";
    }
}

void ComparisonReport::Expect(std::string_view lesson, const LessonItem& item, std::uint64_t,
                              bool held, std::string_view expected, std::string_view found) {
    // Expects that held print nothing here; they show only in the closing tally.
    if (!held) {
        AppendExpectFailed(lesson, item, expected, found);
    }
}

void ComparisonReport::End(const LessonStatistics&, const ExpectTally& tally) {
    // The statistics are ignored because Table has already printed them for each protocol;
    // CompareAsText passes an empty set.
    AppendTally(tally);
}
