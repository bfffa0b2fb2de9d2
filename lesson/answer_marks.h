// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What saved answers say of themselves in comment lines, which the lesson
// reader passes over: whose they are, of which template's variant, and a
// check over every other byte, so that the grade sheet can tell a file
// changed in an editor from one the exercise wrote. The check keeps out a
// hand edit, not a student who reads this file: it is a hash, not a secret.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view StudentMark = "# студент: ";
inline constexpr std::string_view IdMark = "# номер студента: ";
inline constexpr std::string_view CheckMark = "# контроль: ";
// How the first line of saved answers ends: «# Упражнение «…»: ответы студента».
inline constexpr std::string_view AnswersHeading = ": ответы студента";

struct AnswerMarks {
    std::string Student; // the name the student gave; no line end
    std::string Id;      // the id number, as CheckStudentId takes it
    // The variant, when the exercise was one of a template.
    bool Variant = false;
    std::string Title;
    std::uint64_t Fingerprint = 0;
    std::uint32_t Seed = 0;
};

// The answers with the marks after their first comment lines and the check
// as the last line.
std::string MarkAnswers(std::string_view answers, const AnswerMarks& marks);

struct ReadMarks {
    AnswerMarks Marks;
    bool HasStudent = false;
    bool HasId = false;
    std::uint32_t SeedLine = 0;        // the line of «# вариант: …», 0 without one
    std::uint32_t FingerprintLine = 0; // of «# отпечаток шаблона: …»
    bool Checked = false;              // a check line that matches every other byte
};

// The marks as the file holds them.
ReadMarks ReadAnswerMarks(std::string_view text);

// Whether the text begins as the exercise's saved answers do.
bool IsSavedAnswers(std::string_view text);
// The same for the file at `path`, by its first line; false for standard
// input ("-"), which cannot be read twice, and for a file that cannot be read.
bool FileIsSavedAnswers(std::string_view path);
