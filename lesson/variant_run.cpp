// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "variant_run.h"

#include "batch_run.h"
#include "file_name.h"
#include "lesson_reader.h"
#include "system_errors.h"
#include "utf8.h"

#include "protocol.h"

#include <cerrno>

// Checks a student's id, and turns a template and a seed into a variant that is either read back
// as a lesson or written to a stream. Both ways load the template, compare the protocol and make
// the variant, in that order, and stop at the first failure with its reason in the message. The id
// is walked one UTF-8 sequence at a time, so a refused character is quoted whole.
bool CheckStudentId(std::string_view id, std::string& message) {
    constexpr std::size_t Longest = 64;
    if (id.empty()) {
        message = "ожидался номер студента, найдена пустая строка";
        return false;
    }
    if (id.size() > Longest) {
        message = "номер студента длиннее 64 байт";
        return false;
    }
    for (std::size_t i = 0; i < id.size();) {
        const unsigned char c = static_cast<unsigned char>(id[i]);
        const std::size_t length = Utf8SequenceLength(id.substr(i));
        // A byte from 0x80 up passes only where a sequence of two or more bytes starts, so a stray
        // one is refused.
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                             (c >= 'A' && c <= 'Z') || c == '-' || c == '_' || c == '.' ||
                             (c >= 0x80 && length > 1);
        if (!allowed || length == 0) {
            // The position is counted in bytes from 1: the space in "12 3" is at byte 3. Where no
            // sequence starts, the single byte is quoted.
            message = "в номере студента «" + PrintableFileName(id) + "» недопустимый знак «" +
                      PrintableFileName(id.substr(i, length ? length : 1)) + "» (в " +
                      std::to_string(i + 1) +
                      "-м байте): номер идёт в таблицу оценок и в имя файла, в нём могут быть "
                      "только буквы, цифры, «-», «_» и «.»";
            return false;
        }
        // The length is at least 1 here, since 0 was refused above, so the loop always moves on.
        i += length;
    }
    return true;
}

namespace {

// --protocol, when given, must be the template's, as it must be a lesson's.
bool SameProtocol(const VariantTemplate& from, std::uint8_t given, std::string& message) {
    if (given == 0 || given == from.Protocol) {
        return true;
    }
    message = from.Name + ":" + std::to_string(from.ProtocolLine != 0 ? from.ProtocolLine : 1) +
              ":1: шаблон написан для протокола " + std::string(ProtocolName(from.Protocol)) +
              ", а в командной строке --protocol=" + std::string(ProtocolKey(given)) +
              ": уберите одно из двух";
    return false;
}

} // namespace

bool LoadTemplate(std::string_view path, VariantTemplate& loaded, std::string& message) {
    std::string bytes;
    // The text is parsed only once the bytes are read, so the message is that of whichever of the
    // two failed.
    return ReadTemplateBytes(path, bytes, message) &&
           ReadTemplate(bytes, PrintableFileName(path), loaded, message);
}

bool ReadVariantLesson(std::string_view path, std::uint32_t seed, std::uint8_t given,
                       Lesson& lesson, AnswerMarks& marks, std::string& title,
                       std::string& message) {
    VariantTemplate from;
    Variant made;
    LessonError error{};
    if (!LoadTemplate(path, from, message)) {
        return false;
    }
    if (!SameProtocol(from, given, message)) {
        return false;
    }
    if (!MakeVariant(from, seed, made, message)) {
        return false;
    }
    // The lesson is parsed from the same text that WriteVariant would write for this seed.
    if (!ReadLesson(made.Text, lesson, error, given)) {
        message = from.Name + ": " + error.Message;
        return false;
    }
    // Set only after every check has passed: on a failure the caller's marks and title are left as
    // they were.
    marks.Variant = true;
    marks.Title = from.Title;
    marks.Fingerprint = from.Fingerprint;
    marks.Seed = seed;
    title = from.Title + ", вариант " + std::to_string(seed);
    return true;
}

bool FileIsTemplate(std::string_view path) {
    std::string bytes;
    std::string message;
    // A path of "-" gives false before anything is read, and a file that can't be read gives false
    // too, its message dropped.
    return path != "-" && ReadTemplateBytes(path, bytes, message) && IsTemplateText(bytes);
}

int WriteVariant(std::string_view path, std::uint32_t seed, std::uint8_t given, std::FILE* out,
                 std::FILE* err) {
    VariantTemplate from;
    Variant made;
    std::string message;
    if (!LoadTemplate(path, from, message) || !SameProtocol(from, given, message) ||
        !MakeVariant(from, seed, made, message)) {
        PrintLine(err, message);
        return VariantRefused;
    }
    // One write: a lesson is whole or absent.
    if (std::fwrite(made.Text.data(), 1, made.Text.size(), out) != made.Text.size() ||
        std::fflush(out) != 0) {
        // The flush belongs to the test above because buffered bytes may fail only when they are
        // flushed.
        PrintLine(err, "не удаётся записать вариант: " + SystemErrorReason(errno, FileUse::Write));
        return VariantRefused;
    }
    return VariantWritten;
}
