// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What saved answers say of themselves: the marks read back as written, the
// check that tells a hand edit, and the batch run telling the student's
// mistakes in the teacher's terms.
#include "batch_capture.h"

#include "answer_marks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string Answers = "# Упражнение «Промах»: ответы студента\n"
                            "# Верно 0 из 1\n"
                            "1 read 5\n"
                            "expect block 5: S - - -\n"
                            "expect writeback: no # запись из кэша в ОП: ответ «нет»\n";

AnswerMarks Marks() {
    AnswerMarks marks;
    marks.Student = "Иванова\nАнна"; // a line end would start a lesson line
    marks.Id = "2026-17";
    marks.Variant = true;
    marks.Title = "Промах";
    marks.Fingerprint = 0x0123456789abcdefU;
    marks.Seed = 4000000000U;
    return marks;
}

TEST(AnswerMarks, ReadBackAsWrittenAfterTheHeading) {
    const std::string marked = MarkAnswers(Answers, Marks());
    EXPECT_EQ(marked.substr(0, marked.find("1 read 5")), "# Упражнение «Промах»: ответы студента\n"
                                                         "# Верно 0 из 1\n"
                                                         "# студент: Иванова Анна\n"
                                                         "# номер студента: 2026-17\n"
                                                         "# шаблон: Промах\n"
                                                         "# отпечаток шаблона: 0123456789abcdef\n"
                                                         "# вариант: 4000000000\n");
    const ReadMarks read = ReadAnswerMarks(marked);
    EXPECT_TRUE(read.Checked);
    EXPECT_TRUE(read.Marks.Variant);
    EXPECT_EQ(read.Marks.Student, "Иванова Анна");
    EXPECT_EQ(read.Marks.Id, "2026-17");
    EXPECT_EQ(read.Marks.Fingerprint, 0x0123456789abcdefU);
    EXPECT_EQ(read.Marks.Seed, 4000000000U);
    EXPECT_EQ(read.FingerprintLine, 6U);
    EXPECT_EQ(read.SeedLine, 7U);
    EXPECT_TRUE(IsSavedAnswers(marked));
    EXPECT_FALSE(IsSavedAnswers("# Разбор\n1 read 5\n"));
}

TEST(AnswerMarks, TheCheckTellsAnyEdit) {
    const std::string marked = MarkAnswers(Answers, Marks());
    for (const auto& [from, to] : {std::pair{"S - - -", "E - - -"}, std::pair{"2026-17", "2026-18"},
                                   std::pair{"1 read 5", "1 read 6"}}) {
        std::string edited = marked;
        edited.replace(edited.find(from), std::string(from).size(), to);
        EXPECT_FALSE(ReadAnswerMarks(edited).Checked) << from;
    }
    // CRLF, as Notepad saves a file it did not otherwise change, is an edit too.
    std::string crlf;
    for (const char c : marked) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    EXPECT_FALSE(ReadAnswerMarks(crlf).Checked);
    EXPECT_FALSE(ReadAnswerMarks(Answers).Checked);
}

TEST(AnswerMarks, TheBatchRunSaysTheMistakeInTheTeachersTerms) {
    const std::string path = WriteLesson("answers.mesi", Answers);
    EXPECT_TRUE(FileIsSavedAnswers(path));
    BatchOptions options;
    options.SavedAnswers = true;
    const BatchResult text = RunLesson(path, options);
    EXPECT_NE(
        text.Out.find(path + ":4: студент ответил block 5: S - - -, верно block 5: E - - -\n"),
        std::string::npos)
        << text.Out;
    options.Format = BatchFormat::Json;
    const BatchResult json = RunLesson(path, options);
    EXPECT_NE(json.Out.find("\"expected\": \"block 5: S - - -\", \"found\": \"block 5: E - - -\", "
                            "\"answered\": \"block 5: S - - -\", \"right\": \"block 5: E - - -\", "
                            "\"held\": false}"),
              std::string::npos)
        << json.Out;
    // A lesson of the teacher's own keeps the words of a prediction.
    const BatchResult lesson =
        RunLesson(WriteLesson("lesson.mesi", Answers.substr(Answers.find("1 read"))));
    EXPECT_NE(lesson.Out.find(":2: ожидалось block 5: S - - -, получено block 5: E - - -\n"),
              std::string::npos);
}

} // namespace
