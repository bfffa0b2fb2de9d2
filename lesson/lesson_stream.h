// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A lesson read line by line from a source of bytes, for files too long to
// hold: only one buffer of the file is in memory at a time.
#pragma once

#include "lesson_reader.h"

#include <cstddef>
#include <string>
#include <string_view>

// Where a lesson's bytes come from: a file, a pipe, a bounded copy of either.
class LessonBytes {
  public:
    LessonBytes() = default;
    virtual ~LessonBytes() = default;
    LessonBytes(const LessonBytes&) = delete;
    LessonBytes& operator=(const LessonBytes&) = delete;

    // Up to `room` bytes into `into`; 0 at the end and on a failure, which
    // Failed() then tells.
    virtual std::size_t Read(char* into, std::size_t room) = 0;
    virtual bool Failed() const = 0;
    // Why it failed, in Russian.
    virtual std::string Reason() const = 0;
};

// A lesson's bytes already in memory (a variant made here, answers read
// whole): they never fail.
class TextBytes final : public LessonBytes {
  public:
    explicit TextBytes(std::string_view text) : text(text) {}
    std::size_t Read(char* into, std::size_t room) override {
        const std::size_t taken = room < text.size() ? room : text.size();
        text.copy(into, taken);
        text.remove_prefix(taken);
        return taken;
    }
    bool Failed() const override { return false; }
    std::string Reason() const override { return {}; }

  private:
    std::string_view text;
};

enum class StreamRead : std::uint8_t { Item, End, Fault, ReadError };

class LessonStream {
  public:
    // `given` is the command line's --protocol, 0 when it names none.
    explicit LessonStream(LessonBytes& input, std::uint8_t given = 0);

    // The next item; End after the last line, which needs no line end; Fault
    // with the file's first fault; ReadError when the source failed (it says why).
    // A protocol line is no item: Protocol() tells it from then on.
    StreamRead Next(LessonItem& item, LessonError& error);

    // The protocol the lesson runs under, as far as it has been read: its
    // protocol line comes before its first item.
    std::uint8_t Protocol() const { return LessonProtocol(context); }
    // Its own protocol line's; 0 while none has been read.
    std::uint8_t Stated() const { return context.Stated; }

  private:
    // The next line without its LF; false at the end of the source.
    bool NextLine(std::string_view& line);

    LessonBytes& input;
    std::string buffer;
    std::size_t start = 0; // the unread part of the buffer is [start, end)
    std::size_t end = 0;
    std::uint32_t number = 0;
    LessonContext context;
    bool ended = false; // the source has nothing more
};
