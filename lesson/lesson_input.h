// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a lesson from where the user names it: a file, a pipe, a FIFO or
// standard input ("-"). One opener, one bound and one set of messages for the
// batch run and for the windows' --play and --exercise. A message is one line,
// "NAME: reason" or "NAME:LINE:COLUMN: what was expected, what was found".
#pragma once

#include "lesson.h"
#include "lesson_file.h"

#include <cstdint>
#include <string>
#include <string_view>

// No lesson a teacher writes comes near this: a million steps take 10 MB. A
// longer one is refused rather than read, copied or held without bound.
inline constexpr std::uint64_t MaxLessonBytes = std::uint64_t{64} << 20;

// Opens the lesson `name` ("-": standard input) to read; a file already
// longer than the bound is refused at once, with its size.
bool OpenLesson(std::string_view name, LessonFile& file, std::string& message);

// The batch run's first pass: reads all of `lesson`, to the bound, checks
// every line under the `given` protocol (the command line's; 0 for none), and
// keeps every byte it checked in `copy`, a private temporary file, rewound for
// the second pass to run. Whatever the source, and whatever happens to it
// afterwards, what runs is what was checked. `stated` is the lesson's own
// protocol line's, 0 when it has none.
bool CheckLessonIntoCopy(LessonBytes& lesson, std::string_view shownName, std::uint8_t given,
                         LessonFile& copy, std::uint8_t& stated, std::string& message);

// The most steps and expects a window holds of a lesson (--play, --exercise,
// --diagram): its history keeps every sentence, and at this many a session
// stays near 300 MB. The batch run and the comparison, which hold none, take
// any lesson within MaxLessonBytes.
inline constexpr std::uint64_t MaxHeldItems = 200000;

// The whole lesson `name`, opened and bounded as above, for a window to hold;
// its Protocol is its own protocol line's. A lesson of more than MaxHeldItems
// steps and expects is read to its end, held no further, and refused with
// their number.
bool ReadLessonFile(std::string_view name, Lesson& lesson, std::string& message,
                    std::uint8_t given = 0);
