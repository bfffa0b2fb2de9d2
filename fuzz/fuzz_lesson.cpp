// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer target: the input is a lesson file's bytes. Every input is either
// read, and then runs with the model's rules holding after each step, or
// refused with a place and a message; the streaming reader that the batch run
// uses agrees with the whole-file reader, and what is read writes back to the
// same items.
#include "lesson_reader.h"
#include "lesson_stream.h"
#include "lesson_writer.h"
#include "step_effect.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "self_check.h"
#include "transfer_queue.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// An input longer than this many steps runs only its first ones.
constexpr std::size_t MostSteps = 256;

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "FAILED: %s %s\n", what, detail.c_str());
    std::abort();
}

void CheckStreamAgrees(std::string_view text, const Lesson& lesson, bool read,
                       const LessonError& error) {
    std::istringstream input{std::string(text)};
    LessonStream stream(input);
    LessonItem item{};
    LessonError streamError{};
    std::size_t i = 0;
    StreamRead result = StreamRead::Item;
    while ((result = stream.Next(item, streamError)) == StreamRead::Item) {
        if (i >= lesson.Items.size() || !(item == lesson.Items[i++])) {
            Fail("the stream read another item than the whole file");
        }
    }
    if ((result == StreamRead::End) != read || i != lesson.Items.size()) {
        Fail("the stream and the whole file disagree on the end");
    }
    if (!read && (streamError.Line != error.Line || streamError.Column != error.Column ||
                  streamError.Message != error.Message)) {
        Fail("the stream's fault differs:", streamError.Message + " / " + error.Message);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Lesson lesson;
    LessonError error{};
    const bool read = ReadLesson(text, lesson, error);
    if (!read && (error.Line == 0 || error.Column == 0 || error.Message.empty())) {
        Fail("a refusal without a place or a message");
    }
    CheckStreamAgrees(text, lesson, read, error);
    if (!read) {
        return 0;
    }
    ResetCaches();
    ResetTransferQueue();
    BusyTicks = 0;
    std::size_t steps = 0;
    for (const LessonItem& item : lesson.Items) {
        Lesson again;
        LessonError none{};
        const std::string line = FormatLessonItem(item);
        LessonItem first = item;
        first.Line = 1;
        if (!ReadLesson(line, again, none) || again.Items.size() != 1 ||
            !(first == again.Items[0])) {
            Fail("an item does not read back as written:", line);
        }
        if (item.Kind != ItemKind::Step || ++steps > MostSteps) {
            continue;
        }
        RunStep(item.Step);
        if (BusyTicks != 0 || CheckModel() != ModelRule::Holds) {
            Fail("a step broke the model:", line + " " + std::string(RuleName(CheckModel())));
        }
    }
    return 0;
}
