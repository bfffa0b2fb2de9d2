// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A template of lessons: how many steps, over which processors, blocks and
// operations, which rules every variant must include and how many
// write-backs, invalidations and transfers from cache to cache it may have.
// Its lines, each keeping its number for messages, as docs/lessons.md gives them:
//
//     template Чтение: промах, у другого копия M
//     protocol moesi
//     steps 6
//     include read-miss-modified-owner
//     writebacks 0..1
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A template is small: a bound keeps a wrong file (a video, /dev/zero) out.
inline constexpr std::size_t MaxTemplateBytes = 64 * 1024;
inline constexpr std::uint8_t MaxVariantSteps = 40;

// Least..Most of a count over the whole variant; Line 0 when the template sets none.
struct CountBound {
    std::uint8_t Least = 0;
    std::uint8_t Most = 0xFF;
    std::uint32_t Line = 0;
};

struct TemplateRule {
    std::uint8_t Rule; // protocol_rules.h
    std::uint32_t Line;
};

struct VariantTemplate {
    std::string Name;  // as messages and the variants name the file
    std::string Title; // its template line's, in Russian: the exercise's and the bank's title
    std::uint8_t Protocol = 0;
    std::uint32_t ProtocolLine = 0; // 0: MESI without a line
    std::uint8_t Steps = 0;
    std::uint32_t StepsLine = 0;
    std::vector<std::uint8_t> Processors; // each once, ascending
    std::vector<std::uint8_t> Blocks;
    std::vector<std::uint8_t> Operations; // opRead..opClear
    std::vector<TemplateRule> Rules;      // each step of some variant follows each
    CountBound WriteBacks;                // transfers «запись из кэш»
    CountBound Invalidations;             // valid copies that writes made Invalid
    CountBound CacheToCache;              // transfers «из кэш… в кэш…»
    std::uint64_t Fingerprint = 0;        // of its bytes: answers of another template differ
};

// Whether the text is a template: its first line that is not blank or a
// comment starts with the word "template".
bool IsTemplateText(std::string_view text);

// Reads and checks the template; false with "NAME:LINE:COLUMN: …" in
// `message` at its first fault, a contradiction included (a rule its protocol
// lacks, bounds no variant of its length can meet).
bool ReadTemplate(std::string_view text, std::string_view name, VariantTemplate& read,
                  std::string& message);

// The file's bytes up to MaxTemplateBytes; false with "NAME: reason".
bool ReadTemplateBytes(std::string_view path, std::string& bytes, std::string& message);
