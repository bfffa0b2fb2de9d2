// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a lesson file: one step or one expect a line.
//
//   # a comment runs to the end of its line; blank lines are skipped
//   protocol moesi           msi|mesi|moesi, before the first step or expect;
//                            without it the lesson is MESI's
//   1 read 5                 processor 1..4, read|write|evict and a block 1..12
//   2 clear                  the processor's «Очистить кэш»: no block
//   expect S5 | S5 | |       the four caches' lines, processor 1 first
//   expect block 5: S S - -  one block's state in each cache, '-' for none
//   expect writeback: yes    whether the step above wrote a block back to memory
//   expect bus: W1 R2        its transfers in order: W a write-back from cache P,
//                            R a read into cache P, C1>2 from cache to cache;
//                            '-' for none
//
// An expect names only the states of the lesson's protocol: O under MOESI
// alone, E under MESI and MOESI.
//
// Words are case-insensitive and separated by spaces or tabs. The file is
// UTF-8, with LF or CRLF line ends and an optional leading byte-order mark.
#pragma once

#include "lesson.h"

#include <cstdint>
#include <string>
#include <string_view>

// The first fault of a file: where it is (1-based; the column counts
// characters) and, in Russian, what was expected and what was found.
struct LessonError {
    std::uint32_t Line;
    std::uint32_t Column;
    std::string Message;
};

// Longer lines are refused rather than read without bound, at the column of
// the character that crosses the limit.
inline constexpr std::size_t MaxLineBytes = 1000;

// What the lines above, and the command line, tell the reader of the next
// line: the protocol whose states the lesson's expects may name.
struct LessonContext {
    std::uint8_t Given = 0;       // the command line's --protocol; 0 when it names none
    std::uint8_t Stated = 0;      // the lesson's protocol line's; 0 until one is read
    std::uint32_t StatedLine = 0; // where that line is
    bool Begun = false;           // a step or an expect is above
};

// The protocol the lesson runs under: its own line's, the command line's, or MESI.
std::uint8_t LessonProtocol(const LessonContext& context);

// Parses a whole file's bytes, under `given` (a --protocol; 0 for none). On
// the first fault returns false with the error and leaves `lesson` holding
// the items before it.
bool ReadLesson(std::string_view text, Lesson& lesson, LessonError& error, std::uint8_t given = 0);

// What one line of a file is: a protocol line leaves its protocol in the context.
enum class LineKind : std::uint8_t { Blank, Item, Protocol, Fault };

// Reads one line, its line end already taken off (a CR before the LF may stay).
// `number` is its 1-based line number; the first line may start with the mark.
LineKind ReadLessonLine(std::string_view line, std::uint32_t number, LessonItem& item,
                        LessonError& error, LessonContext& context);
