// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lesson_input.h"

#include "file_name.h"

#include <cerrno>

namespace {

constexpr std::string_view Limit = "64 МиБ";
// Stops the build if the bound changes and the text of the messages does not.
static_assert(MaxLessonBytes == 64 << 20, "Limit names the bound");

// "300,1 МиБ", rounded up, so that a size over the bound never reads as the bound.
std::string Mebibytes(std::uint64_t bytes) {
    const std::uint64_t rest = bytes & ((1U << 20) - 1);
    // Whole mebibytes give ten tenths each, and the rest is rounded up to a tenth. One byte over
    // 64 MiB gives 640 + 1 = 641, "64,1 МиБ"; exactly 64 MiB gives "64,0 МиБ".
    const std::uint64_t tenths = (bytes >> 20) * 10 + (rest * 10 + (1U << 20) - 1) / (1U << 20);
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " МиБ";
}

// The lesson's bytes up to the bound, and each also into the copy when there is one.
class BoundedLesson final : public LessonBytes {
  public:
    // Holds both without owning them, so they must outlive this object; `copy` may be null.
    BoundedLesson(LessonBytes& source, LessonFile* copy) : source(source), copy(copy) {}

    std::size_t Read(char* into, std::size_t room) override {
        if (Failed()) {
            return 0;
        }
        const std::size_t read = source.Read(into, room);
        // Counted before the test, so a lesson of exactly the bound passes. The piece that crosses
        // it is dropped whole: it reaches neither the copy nor the caller.
        total += read;
        if (total > MaxLessonBytes) {
            tooLong = true;
            return 0;
        }
        // The copy is written before the bytes are handed on, so whatever the parser has seen is
        // already in it.
        if (copy != nullptr && read != 0 && !copy->Write(std::string_view(into, read))) {
            return 0;
        }
        return read;
    }

    bool Failed() const override {
        return tooLong || source.Failed() || (copy != nullptr && copy->Failed());
    }

    // To be asked only after Failed() is true: when neither of the first two cases holds, it is
    // the copy that failed, so `copy` is not null at the last return.
    std::string Reason() const override {
        if (tooLong) {
            return "урок длиннее допустимых " + std::string(Limit);
        }
        if (source.Failed()) {
            return source.Reason();
        }
        return "не удаётся сохранить копию урока во временной папке " +
               PrintableFileName(LessonFile::TemporaryFolder()) + ": " + copy->Reason();
    }

  private:
    LessonBytes& source;
    LessonFile* copy;
    std::uint64_t total = 0;
    bool tooLong = false;
};

std::string FaultMessage(std::string_view name, const LessonError& error) {
    return std::string(name) + ":" + std::to_string(error.Line) + ":" +
           std::to_string(error.Column) + ": " + error.Message;
}

// Reads every line of `source` to the bound under the `given` protocol, each
// item to `take`, each byte into `copy` when there is one, and the lesson's
// own protocol line into `stated` (0 for none); false with the message at the
// first fault.
template <typename Take>
bool ReadBounded(LessonBytes& source, LessonFile* copy, std::string_view name, std::uint8_t given,
                 std::uint8_t& stated, std::string& message, Take take) {
    // The stream reads through the bound, so a pipe, whose size cannot be asked beforehand, is
    // held to it too.
    BoundedLesson bounded(source, copy);
    LessonStream stream(bounded, given);
    LessonItem item{};
    LessonError error{};
    for (;;) {
        switch (stream.Next(item, error)) {
        case StreamRead::Item:
            // `item` is used again for the next line, so `take` must copy what it wants to keep.
            take(item);
            break;
        case StreamRead::End:
            // Set only at the end of a lesson read without a fault; on false `stated` is left as
            // it was.
            stated = stream.Stated();
            return true;
        case StreamRead::Fault:
            message = FaultMessage(name, error);
            return false;
        case StreamRead::ReadError:
            message = std::string(name) + ": " + bounded.Reason();
            return false;
        }
    }
}

} // namespace

bool OpenLesson(std::string_view name, LessonFile& file, std::string& message) {
    if (!file.OpenToRead(name)) {
        message =
            PrintableFileName(name) + ": " +
            (name == "-" && file.Error() == EBADF ? "стандартный ввод закрыт" : file.Reason());
        return false;
    }
    const std::int64_t size = file.RegularSize();
    // Refuses a large file before any of it is read. A pipe gives -1 and passes here, to be
    // measured by BoundedLesson as it comes.
    if (size > static_cast<std::int64_t>(MaxLessonBytes)) {
        message = PrintableFileName(name) + ": файл урока занимает " +
                  Mebibytes(static_cast<std::uint64_t>(size)) + ", больше допустимых " +
                  std::string(Limit);
        file.Close();
        return false;
    }
    return true;
}

// Reads the lesson once to its end, so faults are found before the caller uses any of it, and
// keeps the bytes for a second reading, which a pipe could not give. On true `copy` is open at its
// first byte.
bool CheckLessonIntoCopy(LessonBytes& lesson, std::string_view shownName, std::uint8_t given,
                         LessonFile& copy, std::uint8_t& stated, std::string& message) {
    if (!copy.CreateTemporary()) {
        message = std::string(shownName) + ": не удаётся создать копию урока во временной папке " +
                  PrintableFileName(LessonFile::TemporaryFolder()) + ": " + copy.Reason();
        return false;
    }
    // The items are thrown away: this pass is for the faults, the copy and the protocol line.
    if (!ReadBounded(lesson, &copy, shownName, given, stated, message, [](const LessonItem&) {})) {
        return false;
    }
    if (!copy.Rewind()) {
        message = std::string(shownName) + ": не удаётся перечитать копию урока: " + copy.Reason();
        return false;
    }
    return true;
}

bool ReadLessonFile(std::string_view name, Lesson& lesson, std::string& message,
                    std::uint8_t given) {
    lesson.Items.clear();
    lesson.Protocol = 0;
    LessonFile file;
    std::uint64_t items = 0;
    if (!OpenLesson(name, file, message) ||
        !ReadBounded(file, nullptr, PrintableFileName(name), given, lesson.Protocol, message,
                     [&](const LessonItem& item) {
                         // Counting goes on past the limit while storing stops. Memory stays
                         // bounded, the message below can give the full number, and a fault
                         // further on is still reported.
                         if (++items <= MaxHeldItems) {
                             lesson.Items.push_back(item);
                         }
                     })) {
        return false;
    }
    if (items > MaxHeldItems) {
        // Emptied so that the caller does not take the first MaxHeldItems items for the whole
        // lesson.
        lesson = {};
        message = PrintableFileName(name) + ": шагов и ожиданий в уроке " + std::to_string(items) +
                  ", а окно показывает урок не длиннее " + std::to_string(MaxHeldItems) +
                  ": такой урок выполняют --batch и --compare";
        return false;
    }
    return true;
}
