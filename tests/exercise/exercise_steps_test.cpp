// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The exercise's answers as a lesson file: what the reader reads back is the
// lesson's steps and the student's predictions, whatever the title holds.
#include "exercise_steps.h"

#include "lesson_reader.h"

#include "protocol.h"

#include <QtTest>

// Works on lesson text and plain values, with no window. Exercises are built from a lesson and
// filled in by hand, in place of the student and the model, then written out and read again, so
// that writer and reader are held to one format. The other tests fix the strings shown to the
// student: the answers' file name and the wording of a step.
class ExerciseStepsTest : public QObject {
    Q_OBJECT

  private slots:
    // The title's last line, "3 evict 5", has the form of a step, so a title written out with its
    // line breaks would add an item and fail the count below. The lesson's own "expect" line is no
    // step: four lines give three steps.
    void answersReadBackAsTheStepsAndPredictions() {
        Lesson lesson;
        LessonError error{};
        QVERIFY(ReadLesson("1 read 5\nexpect E5 | | |\n2 clear\n3 write 7\n", lesson, error));
        Exercise exercise = MakeExercise(lesson, "two\nlines\r\n3 evict 5", protocolMesi);
        QCOMPARE(exercise.Steps.size(), std::size_t{3});
        exercise.Steps[0].Answer = {{csExclusive, csEmpty, csEmpty, csEmpty}, 0};
        exercise.Steps[0].Truth.States = {csExclusive, csEmpty, csEmpty, csEmpty};
        // A clear step is marked as checked with no answer set. It counts for nothing in the
        // score, which is out of two, and gets no expectations in the saved text.
        exercise.Steps[1].Checked = true;
        exercise.Steps[0].Checked = true;
        exercise.Steps[2].Answer = {{csEmpty, csEmpty, csModified, csInvalid}, 1};
        exercise.Steps[2].Truth.States = {csEmpty, csEmpty, csModified, csEmpty};
        exercise.Steps[2].Checked = true;
        QCOMPARE(ScoreWords(ScoreOf(exercise)), std::string("Верно 1 из 2"));

        const std::string text = AnswersLesson(exercise);
        Lesson saved;
        QVERIFY2(ReadLesson(text, saved, error), error.Message.c_str());
        const ItemKind kinds[] = {
            ItemKind::Step, ItemKind::ExpectBlock, ItemKind::ExpectWriteBack, ItemKind::Step,
            ItemKind::Step, ItemKind::ExpectBlock, ItemKind::ExpectWriteBack};
        QCOMPARE(saved.Items.size(), std::size(kinds));
        for (std::size_t i = 0; i < saved.Items.size(); ++i) {
            QCOMPARE(saved.Items[i].Kind, kinds[i]);
        }
        QVERIFY(!saved.Items[2].WriteBack);
        QVERIFY(saved.Items[3].Step == (LessonStep{2, opClear, 0}));
        // The saved states are the student's, not the truth: cache 4 reads back as I, though Truth
        // has it empty.
        QVERIFY(saved.Items[5].Block ==
                (BlockExpect{7, {csEmpty, csEmpty, csModified, csInvalid}}));
        QVERIFY(saved.Items[6].WriteBack);
    }

    // Practised under the lesson's own protocol, or the program's where it
    // names none; the answers name it, so that they read and grade under it.
    void answersNameTheProtocolPractised_data() {
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<int>("program");
        QTest::addColumn<int>("protocol");
        QTest::newRow("the lesson's own") << "protocol moesi\n2 read 5\n"
                                          << int{protocolMsi} << int{protocolMoesi};
        QTest::newRow("the program's, for a lesson that names none")
            << "2 read 5\n"
            << int{protocolMoesi} << int{protocolMoesi};
        QTest::newRow("MESI, named by neither") << "2 read 5\n"
                                                << int{protocolMesi} << int{protocolMesi};
    }
    void answersNameTheProtocolPractised() {
        QFETCH(QString, lesson);
        QFETCH(int, program);
        QFETCH(int, protocol);
        Lesson read;
        LessonError error{};
        QVERIFY(ReadLesson(lesson.toStdString(), read, error));
        Exercise exercise = MakeExercise(read, "Владелец", static_cast<std::uint8_t>(program));
        QCOMPARE(exercise.Protocol, protocol);
        exercise.Steps[0].Answer = {{csOwned, csShared, csEmpty, csEmpty}, 0};
        exercise.Steps[0].Checked = true;
        const std::string text = AnswersLesson(exercise);
        // The protocol line is written for MOESI and left out for MESI. Both sides are booleans,
        // so a line too many fails as surely as a line lost.
        QCOMPARE(text.find("protocol ") != std::string::npos, protocol != protocolMesi);
        Lesson saved;
        const bool reads = ReadLesson(text, saved, error);
        // O is MOESI's alone: under MESI the answer is refused where it stands.
        QVERIFY2(reads == (protocol == protocolMoesi), error.Message.c_str());
        if (reads) {
            QCOMPARE(saved.Protocol, protocol);
        }
    }

    void answersFileNames_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("a built-in exercise")
            << "Чтение: промах, других копий нет"
            << "ответы — Чтение промах, других копий нет — 2026-09-01.mesi";
        // Each forbidden character and the tab turn into a blank, and blanks and dots at the ends
        // go: "a/b" becomes "a b", and "j.. " becomes "j".
        QTest::newRow("what no file system takes, and blanks at the ends")
            << "  a/b\\c*d?e\"f<g>h|i\tj.. "
            << "ответы — a b c d e f g h i j — 2026-09-01.mesi";
        QTest::newRow("nothing left of the title") << "///"
                                                   << "ответы — упражнение — 2026-09-01.mesi";
        // This letter takes two bytes in UTF-8, so the 60 kept are 120 bytes: the limit counts
        // letters, not bytes.
        QTest::newRow("a long title is cut at a letter")
            << QString(100, QChar(0x0436))
            << "ответы — " + QString(60, QChar(0x0436)) + " — 2026-09-01.mesi";
    }

    void answersFileNames() {
        QFETCH(QString, title);
        QTEST(QString::fromStdString(AnswersFileName(title.toStdString(), "2026-09-01")), "name");
    }

    void stepsInWords_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("words");
        QTest::newRow("read") << int{opRead} << "Процессор2 читает блок 5";
        QTest::newRow("write") << int{opWrite} << "Процессор2 записывает в блок 5";
        QTest::newRow("evict") << int{opEvict} << "Процессор2 удаляет блок 5 из своего кэша";
        QTest::newRow("clear") << int{opClear} << "Процессор2 очищает свой кэш";
    }

    void stepsInWords() {
        QFETCH(int, operation);
        // Processor 2 and block 5 go into each row's step, even for clear, whose words must leave
        // the block out.
        const LessonStep step{2, static_cast<std::uint8_t>(operation), 5};
        QTEST(QString::fromStdString(StepWords(step)), "words");
    }
};

QTEST_MAIN(ExerciseStepsTest)
#include "exercise_steps_test.moc"
