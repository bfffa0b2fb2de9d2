// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A lesson read line by line from a stream, for files too long to hold: only
// one buffer of the file is in memory at a time.
#pragma once

#include "lesson_reader.h"

#include <istream>
#include <string>

enum class StreamRead : std::uint8_t { Item, End, Fault, ReadError };

class LessonStream {
  public:
    explicit LessonStream(std::istream& input);

    // The next item; End after the last line; Fault with the file's first
    // fault; ReadError when the stream itself fails.
    StreamRead Next(LessonItem& item, LessonError& error);

    // Back to the first line, for a second pass over a seekable stream.
    bool Rewind();

  private:
    // The next line without its LF; false at the end of the stream.
    bool NextLine(std::string_view& line);

    std::istream& input;
    std::string buffer;
    std::size_t start = 0; // the unread part of the buffer is [start, end)
    std::size_t end = 0;
    std::uint32_t number = 0;
    bool failed = false;
};
