// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One click or one run of timer ticks, as the stress tools generate, print,
// read back and decode them.
//
// Text form, steps separated by blanks: "r2:5" processor 2 reads block 5,
// "w2:5" writes it, "e2:5" evicts it, "c2" clears processor 2's cache, "t7"
// seven ticks, "t*" ticks until the busy period ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class StepKind : std::uint8_t { Read, Write, Evict, Clear, Ticks };

inline constexpr std::uint8_t UntilIdle = 255; // a Ticks step that runs until BusyTicks is 0

struct StressStep {
    StepKind Kind;
    std::uint8_t Processor; // 1..4; unused by Ticks
    std::uint8_t Block;     // 1..12 for Read, Write and Evict
    std::uint8_t Ticks;     // for Ticks: how many, or UntilIdle
};

bool operator==(const StressStep& a, const StressStep& b);

std::string FormatStep(const StressStep& step);
std::string FormatSteps(const std::vector<StressStep>& steps);

// Reads the text form; false, with `error` naming the word, when a word is not a step.
bool ParseSteps(std::string_view text, std::vector<StressStep>& steps, std::string& error);

// Fuzzer input: two bytes a step. The first gives the kind (value mod 5: read,
// write, evict, clear, ticks) and the processor (value / 5 mod 4, plus 1); the
// second the block (value mod 12, plus 1) or the ticks (value mod 32, or until
// idle from 224 on). Every input decodes; an odd last byte is dropped. Encoding
// splits a longer tick run into runs of 31.
std::vector<StressStep> DecodeSteps(const std::uint8_t* data, std::size_t size);
std::string EncodeSteps(const std::vector<StressStep>& steps);
