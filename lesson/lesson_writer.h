// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writing the lines a lesson file holds, in the syntax lesson_reader.h reads:
// what a recording, an exercise's answers and the batch run's report print.
#pragma once

#include "lesson.h"

#include <string>
#include <string_view>

// "protocol moesi": the line that begins a lesson of that protocol.
std::string FormatProtocolLine(std::uint8_t protocol);

// The protocol's state letters in its table's order, `last` before the final
// one: "M, E, S или I" for MESI with " или ", "M, O, E, S, I" with ", ".
std::string FormatStateLetters(std::uint8_t protocol, std::string_view last);

// "read", "write", "evict" or "clear".
std::string_view OperationWord(std::uint8_t operation);

// "2 read 5", "3 clear".
std::string FormatLessonStep(const LessonStep& step);

// One cache's lines, "S5 I3"; empty for an empty cache.
std::string FormatCache(const CacheExpect& cache);
void AppendCache(std::string& text, const CacheExpect& cache);

// The four caches, "S5 | S5 | |": a blank on either side of each '|' that
// stands beside lines.
std::string FormatCaches(const CachesExpect& caches);
void AppendCaches(std::string& text, const CachesExpect& caches);

// "S S - -".
std::string FormatBlockStates(const BlockExpect& block);

// "W3 R1", "C1>2"; "-" for a step that moves nothing.
std::string FormatBus(const BusExpect& bus);

// "yes" or "no".
std::string_view FormatWriteBack(bool writeBack);

// "expect S5 | S5 | |", "expect block 5: S S - -", "expect writeback: yes"
// and "expect bus: W3 R1".
std::string FormatCachesExpect(const CachesExpect& caches);
std::string FormatBlockExpect(const BlockExpect& block);
std::string FormatWriteBackExpect(bool writeBack);
std::string FormatBusExpect(const BusExpect& bus);

// The item as its line in a lesson, without a comment.
std::string FormatLessonItem(const LessonItem& item);
