// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "grade_sheet.h"

#include "answer_marks.h"
#include "batch_report.h"
#include "batch_run.h"
#include "file_name.h"
#include "lesson_file.h"
#include "lesson_writer.h"
#include "system_errors.h"
#include "variant_maker.h"
#include "variant_run.h"
#include "variant_seed.h"

#include <algorithm>
#include <cerrno>

namespace {

// Saved answers are small; a bound keeps a wrong file out.
constexpr std::size_t MaxAnswerBytes = 1 << 20;

// What the batch run finds in the answers: their steps, the grade, and each
// wrong answer in the teacher's words.
class AnswersReport final : public BatchReport {
  public:
    explicit AnswersReport(std::FILE* out) : BatchReport(out) {}
    void Begin(std::string_view, std::uint8_t) override {}
    void Step(std::uint64_t, const LessonItem& item, const StepResult&,
              const CachesExpect&) override {
        // Kept whole, with its line number, so that EditOf can compare the steps in order and name
        // the line of the one that differs.
        Steps.push_back(item);
    }
    void Expect(std::string_view lesson, const LessonItem& item, std::uint64_t, bool held,
                std::string_view expected, std::string_view found) override {
        // `expected` is what the answer file states and `found` is what the run came to, so the
        // first is shown as the student's answer and the second as the right one. An answer that
        // held adds no text.
        if (!held) {
            Mistakes += std::string(lesson) + ":" + std::to_string(item.Line) +
                        ": студент ответил " + std::string(expected) + ", верно " +
                        std::string(found) + "\n";
        }
    }
    // Only the count of right steps goes from here into the grade; the number it is divided by
    // comes from the variant, through AskedSteps.
    void End(const LessonStatistics&, const ExpectTally& tally) override { Tally = tally; }

    std::vector<LessonItem> Steps;
    std::string Mistakes;
    ExpectTally Tally{};
};

bool ReadAnswers(const std::string& path, std::string& bytes, std::string& message) {
    return ReadSmallFile(path, MaxAnswerBytes, "файл длиннее 1 МиБ: это не сохранённые ответы",
                         bytes, message);
}

// Steps that clear a cache are left out: a variant of 12 steps, 2 of them opClear, is graded out
// of 10. Counting the variant and not the answers keeps steps the student left out in the divisor.
std::uint64_t AskedSteps(const Variant& variant) {
    return static_cast<std::uint64_t>(
        std::count_if(variant.Steps.begin(), variant.Steps.end(),
                      [](const VariantStep& step) { return step.Step.Operation != opClear; }));
}

// Why the answers are not what the exercise saved for the variant; empty when they are.
std::string EditOf(const ReadMarks& marks, const Variant& variant, const AnswersReport& report,
                   int status, std::string_view salt) {
    // Comes first, since the step comparisons below need the steps of a run that was not refused.
    if (status == BatchRefused) {
        return "урок в нём не читается";
    }
    if (!marks.Checked) {
        return "строка «" + std::string(CheckMark) + "…» не сходится с остальным файлом";
    }
    // The loop below indexes the variant by the answers' steps, so a longer list must be turned
    // away before it. A shorter one is no edit: answers that stop halfway still match the
    // beginning of the variant.
    if (report.Steps.size() > variant.Steps.size()) {
        return "шагов больше, чем в варианте " + std::to_string(variant.Seed);
    }
    for (std::size_t i = 0; i < report.Steps.size(); ++i) {
        if (!(report.Steps[i].Step == variant.Steps[i].Step)) {
            return "шаг в строке " + std::to_string(report.Steps[i].Line) +
                   " не тот, что в варианте " + std::to_string(variant.Seed) + " («" +
                   FormatLessonStep(variant.Steps[i].Step) + "»)";
        }
    }
    // With a salt, the seed is worked out again from the student's id and must equal the one in
    // the file. An empty salt skips this, and the seed is then taken as the file states it.
    if (!salt.empty() && StudentSeed(salt, marks.Marks.Id) != marks.Marks.Seed) {
        return "вариант " + std::to_string(marks.Marks.Seed) + " не того студента, чей номер " +
               marks.Marks.Id;
    }
    return {};
}

// "83.33": per cent with two digits, rounded half up, in whole numbers.
std::string Percent(std::uint64_t right, std::uint64_t steps) {
    // Hundredths of a per cent; both parts are doubled so that adding `steps` adds one half before
    // the division cuts down. For 5 of 6, 100006 / 12 gives 8333, "83.33"; for 1 of 32, 20032 / 64
    // gives 313, "3.13". No steps give "0.00" and not a division by zero.
    const std::uint64_t hundredths = steps == 0 ? 0 : (right * 20000 + steps) / (2 * steps);
    const std::uint64_t cents = hundredths % 100;
    // Cents below 10 need the zero in front: 1 of 1 has cents 0 and must read "100.00", not
    // "100.0".
    return std::to_string(hundredths / 100) + "." + (cents < 10 ? "0" : "") + std::to_string(cents);
}

void AppendCell(std::string& csv, std::string_view cell) {
    if (cell.find_first_of(",\"\r\n") == std::string_view::npos) {
        csv += cell;
        return;
    }
    // The cell goes in quotes and each quote inside it is doubled, so A "B", C becomes "A ""B"",
    // C".
    csv += '"';
    for (const char c : cell) {
        csv += c;
        if (c == '"') {
            csv += '"';
        }
    }
    csv += '"';
}

} // namespace

std::string GradeCsv(const std::vector<GradeRow>& rows) {
    std::string csv =
        "Номер студента,Студент,Шаблон,Вариант,Верных шагов,Шагов,Оценка в процентах\n";
    for (const GradeRow& row : rows) {
        AppendCell(csv, row.Id);
        csv += ',';
        AppendCell(csv, row.Student);
        csv += ',';
        AppendCell(csv, row.Title);
        // These cells hold digits and at most a point, so they need no AppendCell. The per cent is
        // 0 for an edited row whatever its Right says.
        csv += ',' + std::to_string(row.Seed) + ',' + std::to_string(row.Right) + ',' +
               std::to_string(row.Steps) + ',' + Percent(row.Edited ? 0 : row.Right, row.Steps) +
               '\n';
    }
    return csv;
}

// Rows and remarks are held in memory until every file has been read, matched and run. A refusal
// at the last file therefore leaves `out` untouched.
int WriteGradeSheet(std::string_view templatePath, const std::vector<std::string>& files,
                    std::string_view salt, std::FILE* out, std::FILE* err) {
    VariantTemplate from;
    std::string message;
    if (!LoadTemplate(templatePath, from, message)) {
        PrintLine(err, message);
        return GradesRefused;
    }
    if (files.empty()) {
        PrintLine(err, "--grades: ожидались файлы ответов или папка с ними");
        return GradesRefused;
    }
    std::vector<GradeRow> rows;
    std::string said; // the edits and the mistakes, told once the sheet is written
    bool edited = false;
    for (const std::string& path : files) {
        // For messages only; the file is opened by `path`, whose bytes must stay as the system
        // gave them.
        const std::string name = PrintableFileName(path);
        std::string bytes;
        if (!ReadAnswers(path, bytes, message)) {
            PrintLine(err, message);
            return GradesRefused;
        }
        const ReadMarks marks = ReadAnswerMarks(bytes);
        if (!marks.Marks.Variant) {
            PrintLine(err, name + ": это не ответы варианта шаблона: нет строк «" +
                               std::string(FingerprintMark) + "…» и «" + std::string(SeedMark) +
                               "…»");
            return GradesRefused;
        }
        if (marks.Marks.Fingerprint != from.Fingerprint) {
            PrintLine(err, name + ":" + std::to_string(marks.FingerprintLine) +
                               ": ответы к другому шаблону («" + marks.Marks.Title + "»), а не к " +
                               from.Name + " («" + from.Title + "»)");
            return GradesRefused;
        }
        // `message` is this file's only when CheckStudentId has run and refused the id. With no id
        // it is not called, so the missing line gets words of its own.
        if (!marks.HasId || !CheckStudentId(marks.Marks.Id, message)) {
            PrintLine(err, name + ": " +
                               (marks.HasId ? message
                                            : "нет строки «" + std::string(IdMark) +
                                                  "…»: строку таблицы не к кому отнести"));
            return GradesRefused;
        }
        Variant variant;
        // Made again from the template and the seed, so that the answers are compared with the
        // template's own steps.
        if (!MakeVariant(from, marks.Marks.Seed, variant, message)) {
            PrintLine(err, message);
            return GradesRefused;
        }
        TextBytes answers(bytes);
        // A new report for each file, as its steps and mistakes pile up and must not pass from one
        // student to the next.
        AnswersReport report(err);
        const int status =
            RunCheckedLessonOf(answers, name, 0, err, {},
                               [&](LessonFile& copy, std::string_view shown, std::uint8_t own) {
                                   return RunCheckedCopy(copy, shown, 0, own, report, true, err);
                               });
        const std::string edit = EditOf(marks, variant, report, status, salt);
        edited = edited || !edit.empty();
        // An edited file keeps its row, with 0 right steps, so the student does not drop out of
        // the sheet.
        rows.push_back({marks.Marks.Id, marks.Marks.Student, from.Title, marks.Marks.Seed,
                        edit.empty() ? report.Tally.StepsRight : 0, AskedSteps(variant),
                        !edit.empty()});
        said += edit.empty() ? report.Mistakes
                             : name + ": файл изменён вручную (" + edit + "): оценка 0\n";
    }
    const std::string csv = GradeCsv(rows);
    // The flush belongs to the check: fwrite may only have filled the buffer, and a full disk
    // would then show after this function had reported success.
    if (std::fwrite(csv.data(), 1, csv.size(), out) != csv.size() || std::fflush(out) != 0) {
        PrintLine(err, "не удаётся записать таблицу оценок: " +
                           SystemErrorReason(errno, FileUse::Write));
        return GradesRefused;
    }
    // Comes after the sheet, so a sheet that could not be written is followed by its reason and
    // not by a list of mistakes.
    std::fwrite(said.data(), 1, said.size(), err);
    std::fflush(err);
    return edited ? GradesWithEdits : GradesWritten;
}
