// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A lesson's expects checked against the model as its steps leave it, each
// told to the report, and the grade of the steps they are about.
#pragma once

#include "batch_report.h"
#include "lesson.h"
#include "step_effect.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

class ExpectCheck {
  public:
    ExpectCheck(std::string_view lesson, BatchReport& report) : lesson(lesson), report(report) {}

    // A step has run: the expects that follow are about it.
    void StepTaken();
    // Checks the expect against the machine's caches now and the last step's result.
    void Check(const LessonItem& item, const Machine& machine, const StepResult& last);
    // Closes the grade of the last step.
    void Close();

    const ExpectTally& Tally() const { return tally; }
    std::uint64_t Steps() const { return steps; }

    // The exit status once every line is taken: a lesson with nothing to
    // check fails, so that a script grading students' files flags an empty
    // one, and says so on `err`.
    int Status(std::FILE* err) const;

  private:
    void Tell(const LessonItem& item, bool holds, std::string_view expected,
              std::string_view found);

    std::string_view lesson;
    BatchReport& report;
    std::uint64_t steps = 0;
    ExpectTally tally{};
    bool stepChecked = false; // an expect after the last step
    bool stepWrong = false;   // one of them did not hold
};
