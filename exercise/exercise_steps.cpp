// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_steps.h"

#include "lesson_writer.h"

#include "protocol.h"
#include "protocol_rules.h"
#include "rule_reasons.h"

#include <utility>

// Grades a student's predictions against what each step did, and writes them out as lesson text.
// MakeExercise leaves every step unanswered and unchecked; Answer, Truth (built by TruthOf) and
// Checked have to be filled in before the grading functions mean anything for a step. StepRight
// joins the state and write-back comparisons, ScoreOf counts its results, and AnswersLesson puts
// that score above the steps. ScoreOf looks at all checked steps while AnswersLesson stops at the
// first unchecked one, so the two agree only when steps are checked in order.
Exercise MakeExercise(const Lesson& lesson, std::string title, std::uint8_t protocol) {
    // The title goes into a comment line of the saved answers: a line end in
    // it (a file's name may hold one) would start a line of the lesson.
    for (char& c : title) {
        c = c == '\n' || c == '\r' ? ' ' : c;
    }
    Exercise exercise{
        std::move(title), {}, ValidProtocol(lesson.Protocol != 0 ? lesson.Protocol : protocol)};
    for (const LessonItem& item : lesson.Items) {
        if (item.Kind == ItemKind::Step) {
            // Zeros would not do as the unanswered state: a WriteBack of 0 is already the answer
            // "no".
            Prediction none{};
            none.States.fill(NoChoice);
            none.WriteBack = NoChoice;
            exercise.Steps.push_back({item.Step, none, {}, false});
        }
    }
    return exercise;
}

bool IsAsked(const LessonStep& step) {
    return step.Operation != opClear;
}

bool IsComplete(const Prediction& answer) {
    for (const std::uint8_t state : answer.States) {
        if (state == NoChoice) {
            return false;
        }
    }
    return answer.WriteBack != NoChoice;
}

// Processors count from 1 and the arrays from 0, so processor 1 reads States[0]; a 0 here would
// index outside the array.
bool StateRight(const ExerciseStep& step, std::uint8_t processor) {
    return step.Answer.States[processor - 1] == step.Truth.States[processor - 1];
}

bool WriteBackRight(const ExerciseStep& step) {
    // NoChoice is not 1, so the first comparison alone takes it for "no" and would pass an
    // unanswered step that wrote nothing back.
    return (step.Answer.WriteBack == 1) == step.Truth.WriteBack &&
           step.Answer.WriteBack != NoChoice;
}

bool StepRight(const ExerciseStep& step) {
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        if (!StateRight(step, p)) {
            return false;
        }
    }
    return WriteBackRight(step);
}

Score ScoreOf(const Exercise& exercise) {
    Score score{0, 0};
    for (const ExerciseStep& step : exercise.Steps) {
        if (step.Checked && IsAsked(step.Step)) {
            ++score.Checked;
            score.Right += StepRight(step) ? 1 : 0;
        }
    }
    return score;
}

std::string ScoreWords(Score score) {
    return "Верно " + std::to_string(score.Right) + " из " + std::to_string(score.Checked);
}

std::string ChoiceWord(std::uint8_t state) {
    const std::string_view letter = StateLetter(state);
    return letter.empty() ? "нет" : std::string(letter);
}

StepTruth TruthOf(const LessonStep& step, const StepResult& result) {
    StepTruth truth{};
    const bool asked = IsAsked(step);
    truth.Rule = asked ? result.Rule : 0;
    truth.Owner = asked ? result.Owner : 0;
    // Reads the rule set above, so it must come after it; a clear asks about rule 0.
    truth.WriteBack = RuleWritesBack(truth.Rule);
    truth.States = asked ? result.After : std::array<std::uint8_t, ProcessorCount>{};
    for (std::uint8_t i = 0; i < result.SentenceCount; ++i) {
        truth.Sentences.emplace_back(View(result.Sentences[i]));
    }
    truth.Reason.assign(View(RuleReason(truth.Rule, step.Processor, truth.Owner)));
    return truth;
}

std::string AnswersLesson(const Exercise& exercise) {
    std::string text = "# Упражнение «" + exercise.Title + "»: ответы студента\n# " +
                       ScoreWords(ScoreOf(exercise)) + "\n";
    // Graded under the protocol it was practised under, which is MESI unless named.
    if (exercise.Protocol != protocolMesi) {
        text += FormatProtocolLine(exercise.Protocol) + "\n";
    }
    for (const ExerciseStep& step : exercise.Steps) {
        if (!step.Checked) {
            // Stops rather than skips: a later step replayed without this one would start from
            // other cache states.
            break;
        }
        text += FormatLessonStep(step.Step) + "\n";
        // A clear is still written, since the steps after it depend on it, but carries no expect
        // lines.
        if (!IsAsked(step.Step)) {
            continue;
        }
        BlockExpect answer{step.Step.Block, step.Answer.States};
        text += FormatBlockExpect(answer) + "\n";
        const bool writeBack = step.Answer.WriteBack == 1;
        text += FormatWriteBackExpect(writeBack) + " # запись из кэша в ОП: ответ «" +
                (writeBack ? "да" : "нет") + "»\n";
    }
    return text;
}

std::string AnswersFileName(std::string_view title, std::string_view date) {
    constexpr std::string_view Refused = "\\/:*?\"<>|";
    constexpr std::size_t LongestTitle = 120; // bytes: file systems take 255
    std::string name = "ответы — ";
    const std::size_t start = name.size();
    bool blank = true; // no blank at the start, and none twice
    for (const char c : title) {
        // Without the cast, a signed char would make the bytes of Cyrillic letters negative, below
        // 0x20, and blank them.
        const bool refused = static_cast<unsigned char>(c) < 0x20 ||
                             Refused.find(c) != std::string_view::npos || c == ' ';
        // A run of refused characters gives one blank: "A: B/C" becomes "A B C".
        if (refused && !blank) {
            name += ' ';
        } else if (!refused) {
            name += c;
        }
        blank = refused;
    }
    if (name.size() - start > LongestTitle) {
        // Cut at the start of a UTF-8 character.
        std::size_t cut = start + LongestTitle;
        // With "A" before two-byte letters, byte 120 of the title is the second half of a letter,
        // so the cut moves back to 119 and drops that letter whole.
        while (cut > start && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        name.resize(cut);
    }
    // Windows drops blanks and dots that end a name.
    while (name.size() > start && (name.back() == ' ' || name.back() == '.')) {
        name.pop_back();
    }
    if (name.size() == start) {
        name += "упражнение";
    }
    return name + " — " + std::string(date) + ".mesi";
}
