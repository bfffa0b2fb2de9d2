// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "answer_marks.h"

#include "lesson_file.h"
#include "variant_maker.h"
#include "variant_seed.h"

#include <charconv>

namespace {

// A name is one line of a comment: a line end in it would start a line of the lesson.
std::string OneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        c = c == '\n' || c == '\r' ? ' ' : c;
    }
    return line;
}

// The hash of the text without its check line, keyed so that a plain
// FNV-1a of the file is not it.
std::string CheckOf(std::string_view text) {
    // The fixed first line is only hashed, not stored in the file, so the writer and the reader
    // must both come through here to get the same check.
    return FingerprintText(Fnv1a64(std::string("mesi-simulator answers\n") + std::string(text)));
}

bool StartsWith(std::string_view line, std::string_view mark) {
    // substr stops at the end of a short line, so a line shorter than the mark compares unequal
    // instead of reading past its end.
    return line.substr(0, mark.size()) == mark;
}

// The line must already begin with the mark, as remove_prefix does not check the length. One '\r'
// is dropped, so a value reads the same from a file with CRLF line ends.
std::string_view After(std::string_view line, std::string_view mark) {
    line.remove_prefix(mark.size());
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

} // namespace

std::string MarkAnswers(std::string_view answers, const AnswerMarks& marks) {
    std::string lines = std::string(StudentMark) + OneLine(marks.Student) + "\n" +
                        std::string(IdMark) + OneLine(marks.Id) + "\n";
    if (marks.Variant) {
        lines += std::string(TemplateMark) + OneLine(marks.Title) + "\n" +
                 std::string(FingerprintMark) + FingerprintText(marks.Fingerprint) + "\n" +
                 std::string(SeedMark) + std::to_string(marks.Seed) + "\n";
    }
    // After the heading and the score, before the first line that is no comment.
    std::size_t at = 0;
    // Each turn moves `at` past one comment line: with "# a\n# b\nx" it goes 0, 4, 8 and stops at
    // the 'x'.
    while (at < answers.size() && answers[at] == '#') {
        const std::size_t end = answers.find('\n', at);
        at = end == std::string_view::npos ? answers.size() : end + 1;
    }
    std::string text = std::string(answers.substr(0, at)) + lines + std::string(answers.substr(at));
    // The check must start a line of its own, and this line end has to be in the text before
    // CheckOf runs, because the reader hashes it too.
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    return text + std::string(CheckMark) + CheckOf(text) + "\n";
}

ReadMarks ReadAnswerMarks(std::string_view text) {
    ReadMarks read;
    std::string rest; // every line but the check
    std::string check;
    std::uint32_t number = 0;
    // Rebuilds in `rest` the exact bytes MarkAnswers hashed, line ends included, while picking out
    // the marks. Where a mark is repeated, the later line wins.
    for (std::size_t at = 0; at < text.size();) {
        // A last line without a line end gives npos, which min turns into the text's size.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        ++number;
        if (StartsWith(line, CheckMark)) {
            check = After(line, CheckMark);
        } else {
            rest.append(text.substr(at, std::min(end + 1, text.size()) - at));
        }
        if (StartsWith(line, StudentMark)) {
            read.Marks.Student = After(line, StudentMark);
            read.HasStudent = true;
        } else if (StartsWith(line, IdMark)) {
            read.Marks.Id = After(line, IdMark);
            read.HasId = true;
        } else if (StartsWith(line, TemplateMark)) {
            read.Marks.Title = After(line, TemplateMark);
        } else if (StartsWith(line, FingerprintMark)) {
            const std::string_view hex = After(line, FingerprintMark);
            const auto [ptr, error] =
                std::from_chars(hex.data(), hex.data() + hex.size(), read.Marks.Fingerprint, 16);
            // The number must fill the whole value: "1f" is taken, but "0x1f" stops at the 'x' and
            // leaves 0, as if the line were absent.
            read.FingerprintLine =
                error == std::errc() && ptr == hex.data() + hex.size() ? number : 0;
        } else if (StartsWith(line, SeedMark)) {
            const std::string_view digits = After(line, SeedMark);
            const auto [ptr, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), read.Marks.Seed);
            // A seed too large for 32 bits, such as 4294967296, is an error to from_chars and also
            // leaves 0.
            read.SeedLine =
                error == std::errc() && ptr == digits.data() + digits.size() ? number : 0;
        }
        at = end + 1;
    }
    // Both numbers are needed for a variant; the title alone does not make one.
    read.Marks.Variant = read.SeedLine != 0 && read.FingerprintLine != 0;
    read.Checked = !check.empty() && check == CheckOf(rest);
    return read;
}

bool IsSavedAnswers(std::string_view text) {
    const std::string_view first = text.substr(0, text.find('\n'));
    // The exercise's name between the two ends is not looked at; a '\r' before the line end is
    // allowed for.
    return StartsWith(first, "# Упражнение «") &&
           (first.ends_with(AnswersHeading) ||
            (first.ends_with("\r") && first.substr(0, first.size() - 1).ends_with(AnswersHeading)));
}

bool FileIsSavedAnswers(std::string_view path) {
    LessonFile file;
    if (path == "-" || !file.OpenToRead(path) || file.RegularSize() < 0) {
        return false;
    }
    char start[256];
    std::size_t length = 0;
    // A read may bring fewer bytes than asked for, so it goes on until one brings none or the
    // buffer is full. A heading that lies past the first 256 bytes is not recognised.
    for (std::size_t read = 1; read != 0 && length < sizeof start;) {
        read = file.Read(start + length, sizeof start - length);
        length += read;
    }
    return IsSavedAnswers(std::string_view(start, length));
}
