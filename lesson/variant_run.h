// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The command line's side of the variants: a template read from its file, a
// student's id checked, and one variant written out whole or not at all.
#pragma once

#include "answer_marks.h"
#include "lesson.h"
#include "variant_maker.h"
#include "variant_template.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Exit statuses as the batch run's: 0 written, 2 refused (nothing written).
inline constexpr int VariantWritten = 0;
inline constexpr int VariantRefused = 2;

// Whether the id can stand in a grade sheet's cell and a file's name as it
// is: letters (Cyrillic too), digits, '-', '_' and '.', at most 64 bytes.
// Otherwise false with the reason in `message`, from a small letter.
bool CheckStudentId(std::string_view id, std::string& message);

// The template at `path`, read and checked; false with the message.
bool LoadTemplate(std::string_view path, VariantTemplate& loaded, std::string& message);

// The variant of the template at `path` as a lesson to practise, with the
// marks its saved answers carry (the student's name and id left to fill in).
bool ReadVariantLesson(std::string_view path, std::uint32_t seed, std::uint8_t given,
                       Lesson& lesson, AnswerMarks& marks, std::string& title,
                       std::string& message);

// Whether the file at `path` is a template (its first meaningful line
// "template …"), for the message when one is given where a lesson goes.
bool FileIsTemplate(std::string_view path);

// --variant=SEED TEMPLATE: the variant's lesson on `out`; `given`, the
// command line's --protocol (0 for none), must be the template's.
int WriteVariant(std::string_view path, std::uint32_t seed, std::uint8_t given, std::FILE* out,
                 std::FILE* err);
