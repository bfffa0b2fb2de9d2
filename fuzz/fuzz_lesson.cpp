// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer target: the input is a lesson file's bytes. Every input is either
// read, and then runs under its protocol with the model's rules holding after
// each step, or refused with a place and a message; the streaming reader that
// the batch run uses agrees with the whole-file reader, what is read writes
// back to the same items, and the whole batch run, both passes and every
// expect, refuses exactly what the reader refuses and prints nothing else then.
#include "batch_run.h"
#include "compare_run.h"
#include "lesson_reader.h"
#include "lesson_stream.h"
#include "lesson_writer.h"
#include "step_effect.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "machine.h"
#include "protocol.h"
#include "self_check.h"
#include "transfer_queue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// An input longer than this many steps runs only its first ones.
constexpr std::size_t MostSteps = 256;

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "FAILED: %s %s\n", what, detail.c_str());
    std::abort();
}

// The input handed out as a pipe hands it out: in pieces of varying size.
class InputBytes final : public LessonBytes {
  public:
    explicit InputBytes(std::string_view text) : rest(text), piece(text.size() % 97 + 1) {}

    std::size_t Read(char* into, std::size_t room) override {
        std::size_t size = room < rest.size() ? room : rest.size();
        size = size < piece ? size : piece;
        rest.copy(into, size);
        rest.remove_prefix(size);
        piece = piece * 7 % 4099 + 1;
        return size;
    }
    bool Failed() const override { return false; }
    std::string Reason() const override { return {}; }

  private:
    std::string_view rest;
    std::size_t piece;
};

// A file the batch run prints to, emptied before each run.
class Printed {
  public:
    Printed() : file(std::tmpfile()) {
        if (file == nullptr) {
            Fail("no temporary file for the batch run's output");
        }
    }
    std::FILE* Empty() {
        std::fflush(file);
        std::rewind(file);
        text.clear();
        return file;
    }
    const std::string& Text() {
        std::fflush(file);
        const long size = std::ftell(file);
        text.assign(static_cast<std::size_t>(size), '\0');
        std::rewind(file);
        if (std::fread(text.data(), 1, text.size(), file) != text.size()) {
            Fail("the batch run's output does not read back");
        }
        return text;
    }

  private:
    std::FILE* file;
    std::string text;
};

void CheckStreamAgrees(std::string_view text, const Lesson& lesson, bool read,
                       const LessonError& error) {
    InputBytes input(text);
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
    if (read && stream.Stated() != lesson.Protocol) {
        Fail("the stream and the whole file disagree on the protocol");
    }
    if (!read && (streamError.Line != error.Line || streamError.Column != error.Column ||
                  streamError.Message != error.Message)) {
        Fail("the stream's fault differs:", streamError.Message + " / " + error.Message);
    }
}

// Both passes of the batch run, in one of its formats: a lesson the reader
// refuses prints its fault alone and nothing on standard output; any other
// runs to its end, whatever its expects say.
int CheckBatchRun(std::string_view text, const Lesson& lesson, bool read,
                  const LessonError& error) {
    static Printed out;
    static Printed err;
    InputBytes input(text);
    const BatchFormat format = text.size() % 2 == 0 ? BatchFormat::Text : BatchFormat::Json;
    const int status = RunBatchOf(input, "fuzz.mesi", {format}, out.Empty(), err.Empty());
    const std::string& printed = out.Text();
    const std::string& said = err.Text();
    if (!read) {
        const std::string fault = "fuzz.mesi:" + std::to_string(error.Line) + ":" +
                                  std::to_string(error.Column) + ": " + error.Message + "\n";
        if (status != BatchRefused || !printed.empty() || said != fault) {
            Fail("the batch run did not refuse as the reader did:", said);
        }
        return status;
    }
    // A lesson with nothing to check fails, and says so.
    const auto has = [&](bool step) {
        return std::any_of(lesson.Items.begin(), lesson.Items.end(), [&](const LessonItem& item) {
            return (item.Kind == ItemKind::Step) == step;
        });
    };
    std::string nothing;
    if (!has(true)) {
        nothing = "fuzz.mesi: в уроке нет ни одного шага: проверять нечего\n";
    } else if (!has(false)) {
        nothing = "fuzz.mesi: в уроке нет ни одного ожидания (строки expect): проверять нечего\n";
    }
    if (status == BatchRefused || printed.empty() || said != nothing ||
        (!nothing.empty() && status != BatchFailed)) {
        Fail("the batch run refused a lesson the reader read:", said);
    }
    if (format == BatchFormat::Json && printed.substr(printed.size() - 2) != "}\n") {
        Fail("the JSON report does not end its object");
    }
    return status;
}

// The comparison of every registered protocol, the lesson's own among them: it
// refuses what the batch run refuses, printing nothing then, and otherwise
// ends as the batch run ends.
void CheckComparison(std::string_view text, int batchStatus) {
    static Printed out;
    static Printed err;
    InputBytes input(text);
    const BatchFormat format = text.size() % 3 == 0 ? BatchFormat::Json : BatchFormat::Text;
    ComparisonOptions all{};
    for (std::uint8_t protocol = 1; protocol <= ProtocolCount; ++protocol) {
        all.Protocols[all.Count++] = protocol;
    }
    all.Format = format;
    const int status = RunComparisonOf(input, "fuzz.mesi", all, out.Empty(), err.Empty());
    if (status != batchStatus || (status == BatchRefused) != out.Text().empty()) {
        Fail("the comparison ended otherwise than the batch run:", err.Text());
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
    CheckComparison(text, CheckBatchRun(text, lesson, read, error));
    if (!read) {
        return 0;
    }
    if (lesson.Protocol != 0) {
        Lesson again;
        LessonError none{};
        if (!ReadLesson(FormatProtocolLine(lesson.Protocol), again, none) ||
            again.Protocol != lesson.Protocol) {
            Fail("the protocol line does not read back as written");
        }
    }
    // Under the lesson's protocol, as the batch run plays it.
    Machine machine = StartingMachine(lesson.Protocol != 0 ? lesson.Protocol : protocolMesi);
    std::size_t steps = 0;
    for (const LessonItem& item : lesson.Items) {
        Lesson again;
        LessonError none{};
        const std::string line = FormatLessonItem(item);
        LessonItem first = item;
        first.Line = 1;
        if (!ReadLesson(line, again, none, machine.Protocol) || again.Items.size() != 1 ||
            !(first == again.Items[0])) {
            Fail("an item does not read back as written:", line);
        }
        if (item.Kind != ItemKind::Step || ++steps > MostSteps) {
            continue;
        }
        RunStep(machine, item.Step);
        if (machine.BusyTicks != 0 || CheckMachine(machine) != ModelRule::Holds) {
            Fail("a step broke the model:",
                 line + " " + std::string(RuleName(CheckMachine(machine))));
        }
    }
    return 0;
}
