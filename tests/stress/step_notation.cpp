// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "step_notation.h"

#include "cache_table.h"

#include <charconv>

namespace {

// Converts stress steps between three forms: the struct, the text that people read and the
// two-byte form that a fuzzer feeds. All of them number the kinds by this array, whose order has
// to match StepKind, since ParseStep casts an index to the enum and FormatStep indexes by it. Text
// that ParseSteps accepts survives formatting and reparsing unchanged as steps, while bytes are
// folded into range, so different bytes can give the same step. Fields a kind doesn't use get
// fixed values in both readers, which keeps equality meaningful.
constexpr char KindLetters[] = {'r', 'w', 'e', 'c', 't'};
constexpr std::uint8_t KindCount = sizeof KindLetters;
constexpr std::uint8_t ByteTicks = 32;      // a tick run's byte gives 0..31 ticks
constexpr std::uint8_t ByteUntilIdle = 224; // or, from this value on, ticks until idle

// The whole text must be one decimal number: an empty text, a sign, trailing characters or
// overflow fail. The range is checked before narrowing, so 261 is refused rather than wrapped to
// 5. `out` changes only on success.
bool ReadNumber(std::string_view text, std::uint8_t low, std::uint8_t high, std::uint8_t& out) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        return false;
    }
    out = static_cast<std::uint8_t>(value);
    return true;
}

bool ParseStep(std::string_view word, StressStep& step) {
    if (word.size() < 2) {
        return false;
    }
    std::uint8_t kind = 0;
    while (kind < KindCount && KindLetters[kind] != word[0]) {
        ++kind;
    }
    if (kind == KindCount) {
        return false;
    }
    // Processor defaults to 1, not 0, because EncodeSteps subtracts 1 from it even for a Ticks
    // step.
    step = {static_cast<StepKind>(kind), 1, 0, 0};
    const std::string_view rest = word.substr(1);
    switch (step.Kind) {
    case StepKind::Ticks:
        if (rest == "*") {
            step.Ticks = UntilIdle;
            return true;
        }
        // 255 is refused as a count because it is the value of UntilIdle; only "*" gives that.
        return ReadNumber(rest, 0, UntilIdle - 1, step.Ticks);
    case StepKind::Clear:
        return ReadNumber(rest, 1, ProcessorCount, step.Processor);
    default: {
        const std::size_t colon = rest.find(':');
        return colon != std::string_view::npos &&
               ReadNumber(rest.substr(0, colon), 1, ProcessorCount, step.Processor) &&
               ReadNumber(rest.substr(colon + 1), 1, BlockCount, step.Block);
    }
    }
}

} // namespace

bool operator==(const StressStep& a, const StressStep& b) {
    return a.Kind == b.Kind && a.Processor == b.Processor && a.Block == b.Block &&
           a.Ticks == b.Ticks;
}

std::string FormatStep(const StressStep& step) {
    std::string text(1, KindLetters[static_cast<std::uint8_t>(step.Kind)]);
    switch (step.Kind) {
    case StepKind::Ticks:
        text += step.Ticks == UntilIdle ? std::string("*") : std::to_string(step.Ticks);
        break;
    case StepKind::Clear:
        text += std::to_string(step.Processor);
        break;
    default:
        text += std::to_string(step.Processor) + ":" + std::to_string(step.Block);
        break;
    }
    return text;
}

std::string FormatSteps(const std::vector<StressStep>& steps) {
    std::string text;
    for (const StressStep& step : steps) {
        if (!text.empty()) {
            text += ' ';
        }
        text += FormatStep(step);
    }
    return text;
}

// On failure `steps` keeps the words read before the bad one; on success `error` is left as it
// was.
bool ParseSteps(std::string_view text, std::vector<StressStep>& steps, std::string& error) {
    steps.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        // Without a further blank, find_first_of gives npos, which min turns into the end of the
        // text.
        const std::size_t end = std::min(text.find_first_of(" \t\n", start), text.size());
        const std::string_view word = text.substr(start, end - start);
        start = end + 1;
        // Two blanks in a row, or a leading one, give an empty word.
        if (word.empty()) {
            continue;
        }
        StressStep step{};
        if (!ParseStep(word, step)) {
            error = "not a step: " + std::string(word);
            return false;
        }
        steps.push_back(step);
    }
    return true;
}

std::vector<StressStep> DecodeSteps(const std::uint8_t* data, std::size_t size) {
    std::vector<StressStep> steps;
    steps.reserve(size / 2);
    // Comparing i + 1 avoids size - 1, which would wrap around for an empty input.
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const auto kind = static_cast<StepKind>(data[i] % KindCount);
        // For example, bytes 137 and 30 give e4:7: 137 % 5 is 2, 137 / 5 % 4 + 1 is 4, and 30 % 12
        // + 1 is 7.
        const auto processor = static_cast<std::uint8_t>(data[i] / KindCount % ProcessorCount + 1);
        const std::uint8_t argument = data[i + 1];
        if (kind == StepKind::Ticks) {
            const bool idle = argument >= ByteUntilIdle;
            steps.push_back(
                {kind, 1, 0, idle ? UntilIdle : static_cast<std::uint8_t>(argument % ByteTicks)});
        } else if (kind == StepKind::Clear) {
            steps.push_back({kind, processor, 0, 0});
        } else {
            steps.push_back(
                {kind, processor, static_cast<std::uint8_t>(argument % BlockCount + 1), 0});
        }
    }
    return steps;
}

std::string EncodeSteps(const std::vector<StressStep>& steps) {
    std::string bytes;
    // Taken by value, since the loop below counts the step's ticks down: 254 becomes eight runs of
    // 31 and a rest of 6.
    for (StressStep step : steps) {
        // A run longer than one byte holds goes as several runs.
        for (; step.Kind == StepKind::Ticks && step.Ticks != UntilIdle && step.Ticks >= ByteTicks;
             step.Ticks = static_cast<std::uint8_t>(step.Ticks - (ByteTicks - 1))) {
            bytes += static_cast<char>(static_cast<std::uint8_t>(StepKind::Ticks));
            bytes += static_cast<char>(ByteTicks - 1);
        }
        const auto kind = static_cast<std::uint8_t>(step.Kind);
        const auto processor = static_cast<std::uint8_t>(step.Processor - 1);
        // w3:5 gives 1 + 5 * 2 = 11, then 4. Fields must be in range, or decoding folds them into
        // another step.
        bytes += static_cast<char>(kind + KindCount * processor);
        const int argument = step.Kind == StepKind::Ticks
                                 ? (step.Ticks == UntilIdle ? 255 : step.Ticks)
                             : step.Kind == StepKind::Clear ? 0
                                                            : step.Block - 1;
        bytes += static_cast<char>(argument);
    }
    return bytes;
}
