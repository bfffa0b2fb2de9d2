// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the batch run prints: each step, each expect and the totals, as text
// for people or as JSON for scripts. Written through a buffer, so that a
// million steps stream out without being held.
#pragma once

#include "lesson.h"
#include "lesson_statistics.h"
#include "step_effect.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

enum class BatchFormat : std::uint8_t { Text, Json };

// How the expects came out, and the grade of the steps they check: a step is
// right when every expect between it and the next step held.
struct ExpectTally {
    std::uint64_t Held;
    std::uint64_t Total;
    std::uint64_t StepsRight;
    std::uint64_t StepsChecked; // the steps followed by at least one expect
};

class BatchReport {
  public:
    explicit BatchReport(std::FILE* out);
    virtual ~BatchReport();
    BatchReport(const BatchReport&) = delete;
    BatchReport& operator=(const BatchReport&) = delete;

    // The lesson's name, and the protocol it runs under.
    virtual void Begin(std::string_view lesson, std::uint8_t protocol) = 0;
    // A step that has run, and the caches it left.
    virtual void Step(std::uint64_t ordinal, const LessonItem& item, const StepResult& outcome,
                      const CachesExpect& caches) = 0;
    // An expect checked, about the step of that ordinal (0 before the first):
    // the prediction and what was found, both as the lesson writes them.
    virtual void Expect(std::string_view lesson, const LessonItem& item, std::uint64_t step,
                        bool held, std::string_view expected, std::string_view found) = 0;
    virtual void End(const LessonStatistics& statistics, const ExpectTally& tally) = 0;

    // Writes out what the buffer holds; false when the output failed.
    bool Flush();

    // The lesson is a student's saved answers, whose expects are the
    // student's: a miss is said as the teacher reads it, «студент ответил …,
    // верно …», not as a prediction that failed.
    void SayAsAnswers() { answers = true; }

  protected:
    // Flushes once the buffer holds enough to be worth a write.
    void Written();

    // For people: "шаг 2, строка 7: 2 read 5" and its line end.
    void AppendStepHeading(std::uint64_t ordinal, const LessonItem& item);
    // For people: "LESSON:LINE: ожидалось …, получено …", and the totals of
    // the expects and of the steps they grade.
    void AppendExpectFailed(std::string_view lesson, const LessonItem& item,
                            std::string_view expected, std::string_view found);
    void AppendTally(const ExpectTally& tally);

    std::string text;
    bool answers = false;

  private:
    std::FILE* out;
    bool failed = false;
};

// The report in the format. `after` is what the JSON's object is followed by:
// its line end, or nothing where it stands inside a larger object.
std::unique_ptr<BatchReport> MakeBatchReport(BatchFormat format, std::FILE* out,
                                             std::string_view after = "\n");

// Decimal, without allocation.
void AppendNumber(std::string& text, std::uint64_t number);
