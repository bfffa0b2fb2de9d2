// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The grade sheet: each student's saved answers to a variant of one template
// checked as the batch run checks a lesson, and one CSV row a student in the
// columns Moodle's grade import maps (the id number first). Answers changed
// by hand are graded 0 and named; answers that cannot be graded at all (of
// another template, with no id) refuse the whole sheet, which is then not
// written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int GradesWritten = 0;   // every file graded as it was saved
inline constexpr int GradesWithEdits = 1; // written, and some file was graded 0 for an edit
inline constexpr int GradesRefused = 2;   // nothing written: the reason on `err`

struct GradeRow {
    std::string Id;
    std::string Student;
    std::string Title;
    std::uint32_t Seed;
    std::uint64_t Right;
    std::uint64_t Steps; // the variant's asked steps
    bool Edited;
};

// The sheet of the answer files, against the template; with `salt` (the
// course's word, may be empty) each seed must also be its student's.
int WriteGradeSheet(std::string_view templatePath, const std::vector<std::string>& files,
                    std::string_view salt, std::FILE* out, std::FILE* err);

// The CSV: a header and a row each, RFC 4180 quoting, grades in per cent
// with a decimal point and two digits.
std::string GradeCsv(const std::vector<GradeRow>& rows);
