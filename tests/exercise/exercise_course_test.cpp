// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A whole exercise as a student does it: by keyboard alone, the score, the
// summary, saving the answers and a teacher's batch run of them; the failures:
// replacing a file, a file that cannot be written, a lesson with no step, and
// the program's start with a lesson that does not read.
#include "exercise_driver.h"
#include "program_run.h"
#include "window_driver.h"

#include "builtin_exercises.h"

#include "cache_notation.h"
#include "lesson_reader.h"
#include "protocol.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Gives the position of the state in ChoiceStates, which is also its index in a row of
// StateChoices, or -1 if no choice has that state. Callers use the result as an index unchecked,
// so they must pass a state that has a choice.
int ChoiceColumn(std::uint8_t state) {
    for (std::size_t c = 0; c < std::size(ChoiceStates); ++c) {
        if (ChoiceStates[c].State == state) {
            return static_cast<int>(c);
        }
    }
    return -1;
}

} // namespace

// Runs each test against a fresh pair of windows from init(). DoBuiltin carries the usual course:
// it works out the right answers, starts the exercise from the list, answers and plays every step,
// and stops on the summary page with the focus on the save button, where the tests take over. A
// check that fails inside a helper returns from that helper only; the test goes on, already marked
// as failed.
class ExerciseCourseTest : public QObject {
    Q_OBJECT

    ExerciseFixture fixture;
    // One folder serves all the tests of the class, so each test saves under its own file name:
    // SaveTo stops to ask when the file already exists.
    QTemporaryDir folder;

    // Sends the key to the native window, not to a chosen widget, so Qt hands it to whatever has
    // the focus. A wrong focus order therefore shows up as a failure instead of being bypassed.
    void Press(Qt::Key key) { QTest::keyClick(fixture.Window->windowHandle(), key); }

    QString Focused() const {
        const QWidget* focused = QApplication::focusWidget();
        return focused != nullptr ? focused->objectName() : QStringLiteral("(nothing)");
    }

    // Moves a radio group's checked choice from column `from` to `to` with the arrows.
    void Arrow(int from, int to) {
        // At most one of the two loops runs, and neither if the places are equal: from 3 to 1 is
        // two presses of Left.
        for (; from < to; ++from) {
            Press(Qt::Key_Right);
        }
        for (; from > to; --from) {
            Press(Qt::Key_Left);
        }
    }

    // The place of the state's choice among those the row shows: the arrows
    // pass over the choices of states the protocol lacks.
    int ShownColumn(std::uint8_t p, std::uint8_t state) const {
        int shown = 0;
        // isHidden() tells whether the choice itself was hidden, whatever its parents' visibility.
        // With column 1 hidden, the state in column 3 has the shown place 2, so two presses of
        // Right reach it from column 0, not three.
        for (int c = 0; c < ChoiceColumn(state); ++c) {
            shown += fixture.Window->StateChoices[p][c]->isHidden() ? 0 : 1;
        }
        return shown;
    }

    // Answers the shown step by keyboard alone, as `answer`, then Enter.
    void AnswerByKeyboard(const Prediction& answer) {
        ExerciseWindow& window = *fixture.Window;
        for (std::uint8_t p = 0; p < ProcessorCount; ++p) {
            // The ids of the button group are the state values themselves, so the checked id can
            // be looked up by ChoiceColumn and compared with the answer directly.
            const auto now = static_cast<std::uint8_t>(window.StateGroups[p]->checkedId());
            // The focus must enter each row on its checked choice, since the arrows are counted
            // from there. For the first row this also checks where the window puts the focus when
            // a step is shown.
            QCOMPARE(QApplication::focusWidget(), window.StateChoices[p][ChoiceColumn(now)]);
            Arrow(ShownColumn(p, now), ShownColumn(p, answer.States[p]));
            QCOMPARE(window.StateGroups[p]->checkedId(), answer.States[p]);
            // One Tab leaves the whole row: for the next processor's, or after the last one for
            // the write-back choices.
            Press(Qt::Key_Tab);
        }
        // The write-back starts at "no", so that answer needs no key, and "yes" is one Left away.
        QCOMPARE(Focused(), QStringLiteral("WriteBackNo"));
        if (answer.WriteBack == 1) {
            Press(Qt::Key_Left);
        }
        // Enter checks the step straight from the radio button, with no Tab to the check button.
        Press(Qt::Key_Return);
    }

    // Starts the built-in exercise by keyboard, from the list.
    void StartBuiltin(int row) {
        ExerciseWindow& window = *fixture.Window;
        window.ShowChoice();
        // Keys follow the focus, and the application has no focus widget until one of its windows
        // is active, so the activation is waited for before the first key.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(Focused(), QStringLiteral("ExerciseList"));
        // Counts the presses from the top of the list, so the first row must be the current one,
        // as in a newly opened window.
        for (int i = 0; i < row; ++i) {
            Press(Qt::Key_Down);
        }
        Press(Qt::Key_Return);
        QCOMPARE(window.Pages->currentWidget(), window.StepPage);
    }

    Lesson BuiltinLesson(int row) {
        // The reader gets only a view of these bytes, so the array is named to keep them alive
        // through the call.
        const QByteArray text = BuiltinLessonText(BuiltinExercises()[row]);
        Lesson lesson;
        LessonError error{};
        ReadLesson(std::string_view(text.constData(), text.size()), lesson, error);
        return lesson;
    }

    // Does the built-in exercise by keyboard, answering each step right but
    // those listed, where it keeps the choices as they start.
    void DoBuiltin(int row, const QList<int>& wrongSteps) {
        // Worked out before the exercise starts, because RightAnswers runs the lesson on the model
        // and, by its contract, leaves it empty under MESI.
        const std::vector<Prediction> right = RightAnswers(BuiltinLesson(row));
        StartBuiltin(row);
        ExerciseWindow& window = *fixture.Window;
        for (std::size_t i = 0; i < right.size(); ++i) {
            // RightAnswers has one entry for each step, asked or not, so the same index serves
            // both lists. A step that is not asked has nothing to choose: the focus is on the
            // check button, and Enter plays it.
            if (!IsAsked(window.Current().Steps[i].Step)) {
                QCOMPARE(Focused(), QStringLiteral("CheckButton"));
                Press(Qt::Key_Return);
            } else if (wrongSteps.contains(static_cast<int>(i))) {
                // Enter at once hands in the choices as they stand. This is a mistake only if the
                // step changes something, so wrongSteps must list steps whose right answer differs
                // from the starting choices.
                Press(Qt::Key_Return);
            } else {
                AnswerByKeyboard(right[i]);
            }
            // Checking a step sets the main window drawing it, and that moves only by ticks called
            // by hand. The next button takes the focus once the marks are there.
            QVERIFY(TickUntilMarked(fixture));
            QCOMPARE(Focused(), QStringLiteral("NextButton"));
            // After the last step the same key leads to the summary.
            Press(Qt::Key_Return);
        }
        QCOMPARE(window.Pages->currentWidget(), window.SummaryPage);
        QCOMPARE(Focused(), QStringLiteral("SaveButton"));
    }

    // Answers the message box that comes up next with the button.
    void AnswerNextQuestion(QMessageBox::StandardButton button) {
        // Must be called just before the call that opens the box. That call blocks in the box's
        // own event loop, and the zero timer set here fires inside it; code placed after the call
        // would run too late to answer.
        QTimer::singleShot(0, this, [button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // If some other window or none is modal, nothing is clicked.
            if (box != nullptr) {
                box->button(button)->click();
            }
        });
    }

  private slots:
    // Qt Test calls this before each test function and again for each data row, and cleanup()
    // after it.
    void init() { QVERIFY(OpenExercise(fixture)); }
    void cleanup() {
        // The exercise window is built on a reference to the form, so it goes first.
        fixture.Window.reset();
        fixture.Form.reset();
    }

    void wholeBuiltinExerciseByKeyboardAlone() {
        const int eviction = 12; // removals and a clear, which is shown, not asked
        // Pins the row number to the file, so that a reordered list fails here and not with a
        // puzzling score.
        QCOMPARE(BuiltinExercises()[eviction].File, "eviction.mesi");
        DoBuiltin(eviction, {});
        const ExerciseWindow& window = *fixture.Window;
        QCOMPARE(window.ScoreLabel->text(), QStringLiteral("Верно 7 из 7"));
        QVERIFY2(window.SummaryLabel->text().contains("Верно 7 из 7.\nОшибок нет."),
                 qPrintable(window.SummaryLabel->text()));
    }

    // A built-in exercise of another protocol's, done by keyboard alone: its
    // choices are that protocol's states, the main window plays it, and the
    // saved answers name it, so that the batch run grades them under it.
    void builtinExercisesOfMsiAndMoesiByKeyboard_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("score");
        QTest::newRow("MSI, without E") << "private-data.mesi"
                                        << "msi"
                                        << "Верно 7 из 7";
        QTest::newRow("MOESI, with O") << "producer-consumer.mesi"
                                       << "moesi"
                                       << "Верно 7 из 7";
    }
    void builtinExercisesOfMsiAndMoesiByKeyboard() {
        QFETCH(QString, file);
        QFETCH(QString, protocol);
        const auto exercises = BuiltinExercises();
        int row = 0;
        // Looks the exercise up by file name, so its place in the list is free to change. The row
        // found is also the number of Down presses StartBuiltin makes.
        while (row < static_cast<int>(exercises.size()) && file != exercises[row].File) {
            ++row;
        }
        // Without this check a missing file would leave the row one past the end.
        QVERIFY(row < static_cast<int>(exercises.size()));
        DoBuiltin(row, {});
        const ExerciseWindow& window = *fixture.Window;
        QTEST(window.ScoreLabel->text(), "score");
        // The summary page is already showing, and the exercise's protocol must still be the
        // current one.
        QCOMPARE(QString::fromUtf8(ProtocolKey(CurrentProtocol)), protocol);
        // The protocol in the name keeps the data rows apart: msi.mesi and moesi.mesi. With one
        // shared name the second save would stop at the question about replacing a file.
        const QString path = folder.filePath(protocol + QStringLiteral(".mesi"));
        QVERIFY(fixture.Window->SaveTo(path));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(saved.readAll());
        // The protocol must have a line of its own, directly followed by the first step, which is
        // processor 1's.
        QVERIFY2(text.contains("\nprotocol " + protocol + "\n1 "), qPrintable(text));
        if (!CanRunPrograms()) {
            QSKIP("no program runs in a browser");
        }
        const ProgramRun run = RunProgram({QStringLiteral("--batch"), path});
        // Every answer was right, so every expectation written from them holds and the batch run
        // ends with 0.
        QCOMPARE(run.Status, 0);
    }

    // A built-in lesson of another protocol than the program's says so as it opens.
    void anotherProtocolIsSaidAsTheExerciseOpens() {
        const auto exercises = BuiltinExercises();
        int row = 0;
        while (row < static_cast<int>(exercises.size()) &&
               std::string_view(exercises[row].File) != "producer-consumer.mesi") {
            ++row;
        }
        QVERIFY(row < static_cast<int>(exercises.size()));
        // Only starts the exercise: the notice belongs to the first step's prompt, before anything
        // is answered.
        StartBuiltin(row);
        ExerciseWindow& window = *fixture.Window;
        QCOMPARE(window.StepNumberLabel->text(), QStringLiteral("Шаг 1 из 7"));
        QCOMPARE(window.PromptLabel->text(),
                 QStringLiteral("Упражнение идёт по протоколу MOESI, своему, а не по MESI."));
        // The notice must also open the window's accessible description, so that a screen reader
        // meets it too.
        QVERIFY(window.accessibleDescription().startsWith(window.PromptLabel->text()));
    }

    void scoreCountsStepsWithEveryChoiceRight() {
        const int readMiss = 0; // read-miss-no-copy: four steps
        // The list counts from 0 and the window from 1: entries 0 and 3 are reported as steps 1
        // and 4, and 4 - 2 = 2 steps are right.
        DoBuiltin(readMiss, {0, 3});
        const ExerciseWindow& window = *fixture.Window;
        QCOMPARE(window.ScoreLabel->text(), QStringLiteral("Верно 2 из 4"));
        // Each mistake in words, a quoted answer on one line however it wraps.
        const QString summary = window.SummaryLabel->text().replace(QChar(0x00A0), '~');
        // The "~" stands for the no-break spaces replaced above, so an ordinary space inside a
        // quoted answer would fail the match.
        QVERIFY2(summary.contains(QStringLiteral("Шаг 1 (Процессор1 читает блок 5): вы ответили "
                                                 "«процессор1~—~нет», верно «E».\n")),
                 qPrintable(summary));
        QVERIFY2(summary.contains(QStringLiteral("Шаг 4 (Процессор3 читает блок 5): вы ответили "
                                                 "«процессор3~—~нет», верно «E».")),
                 qPrintable(summary));
    }

    void savedAnswersShowTheMistakesInABatchRun() {
        DoBuiltin(0, {0, 3});
        const QString path = folder.filePath(QStringLiteral("answers.mesi"));
        QVERIFY(fixture.Window->SaveTo(path));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(saved.readAll());
        QVERIFY2(
            text.startsWith("# Упражнение «Чтение: промах, других копий нет»: ответы студента\n"
                            "# Верно 2 из 4\n1 read 5\nexpect block 5: - - - -\nexpect "
                            "writeback: no # запись из кэша в ОП: ответ «нет»\n"),
            qPrintable(text));

        if (!CanRunPrograms()) {
            QSKIP("no program runs in a browser");
        }
        const ProgramRun run = RunProgram({QStringLiteral("--batch"), path});
        // A run whose expectations fail ends with 1, unlike the 0 of faultless answers.
        QCOMPARE(run.Status, 1);
        const QString out = QString::fromUtf8(run.Out);
        // The expects are the student's: said as the teacher reads them.
        QVERIFY2(
            out.contains(path + ":4: студент ответил block 5: - - - -, верно block 5: E - - -"),
            qPrintable(out));
        // One report for each wrong step. Only the states were wrong in them, so the write-back
        // expectations add none.
        QCOMPARE(out.count(QStringLiteral(": студент ответил ")), 2);
        QVERIFY2(out.contains(QStringLiteral("2 из 4")), qPrintable(out));
    }

    void replacingAFileIsAskedFirst() {
#ifdef Q_OS_WASM
        QSKIP("a browser saves through its download, where the browser asks");
#endif
        DoBuiltin(3, {});
        const QString path = folder.filePath(QStringLiteral("kept.mesi"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("# the teacher's own\n");
        // Closed so that the text is on disk before SaveTo looks at the path, and so that the same
        // object can be opened again for reading.
        file.close();

        // Set before SaveTo, which returns only when its question has been answered.
        AnswerNextQuestion(QMessageBox::No);
        QVERIFY(!fixture.Window->SaveTo(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("# the teacher's own\n"));
        file.close();
        QVERIFY(fixture.Window->SaveStatusLabel->text().startsWith("Не сохранено"));

        // The refusal must not have used up the answers: the same summary is saved again, this
        // time over the file.
        AnswerNextQuestion(QMessageBox::Yes);
        QVERIFY(fixture.Window->SaveTo(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("# Упражнение «Чтение: попадание в строку M»"));
    }

    void aFileThatCannotBeWrittenSaysWhyAndTheAnswersStay() {
        DoBuiltin(3, {});
        // The parent folder does not exist, so the file cannot be created, and with no file there
        // is nothing to ask about replacing.
        const QString path = folder.filePath(QStringLiteral("no-such-folder/answers.mesi"));
        QVERIFY(!fixture.Window->SaveTo(path));
        const ExerciseWindow& window = *fixture.Window;
        QVERIFY2(window.SaveStatusLabel->text().startsWith("Не удалось сохранить в " + path + ": "),
                 qPrintable(window.SaveStatusLabel->text()));
        QVERIFY(window.SaveStatusLabel->text().endsWith("Ответы остались в окне."));
        QCOMPARE(window.Pages->currentWidget(), window.SummaryPage);
        QVERIFY(window.SaveButton->isEnabled());
        // A failed save leaves the answers usable: another path takes them from the same window.
        QVERIFY(fixture.Window->SaveTo(folder.filePath(QStringLiteral("second.mesi"))));
    }

    void theNextExerciseStartsFromEmptyCaches() {
        DoBuiltin(3, {}); // leaves processor 1 holding block 3 Modified
        ExerciseWindow& window = *fixture.Window;
        Press(Qt::Key_Tab);
        QCOMPARE(Focused(), QStringLiteral("SummaryBackButton"));
        Press(Qt::Key_Return);
        // The answers were not saved, so going back asks first. This question does not block the
        // key press as SaveTo's does, so it is answered afterwards, by a direct call.
        QVERIFY(AnswerSaveQuestion(window, QMessageBox::Discard));
        // The focus may come back to the list only after more events have run, so the comparison
        // is retried.
        QTRY_COMPARE(Focused(), QStringLiteral("ExerciseList"));
        // From row 3, which is still current, to row 2.
        Press(Qt::Key_Up);
        Press(Qt::Key_Return);
        QCOMPARE(window.StepLabel->text(), QStringLiteral("Кэши очищаются перед упражнением"));
        // No answer can be handed in while the old copies are still being removed.
        QVERIFY(!window.CheckButton->isEnabled());
        // The clearing is drawn by the main window's ticks, called by hand here. The limit of 100
        // turns a clearing that never ends into a failure at the next check.
        for (int tick = 0; tick < 100 && !window.CheckButton->isEnabled(); ++tick) {
            fixture.Form->Timer1Timer();
            QCoreApplication::processEvents();
        }
        QVERIFY(window.CheckButton->isEnabled());
        // Four empty caches, with the three separators between them.
        QCOMPARE(DescribeCaches(), std::string(" |  |  | "));
        // The list keeps the last choice: one up is the read of a Modified copy.
        QCOMPARE(window.StepLabel->text(), QStringLiteral("Процессор3 записывает в блок 9"));
        // Block 3 left processor 1's cache as a removal entered in the history, not by a silent
        // reset of the model.
        QCOMPARE(HistoryLines(*fixture.Form).constLast(),
                 QStringLiteral("Из кэша процессора1 удалён блок №3"));
    }

    void aLessonWithNoStepHasNothingToPractise() {
        Lesson lesson;
        QString error;
        // The text must read without error: a comment and an expectation make a valid lesson. It
        // is Start that has to notice there is no step.
        QVERIFY(ReadLessonText("# only a comment\nexpect | | |\n", lesson, error));
        fixture.Window->Start(lesson, QStringLiteral("пустой"));
        QCOMPARE(fixture.Window->Pages->currentWidget(), fixture.Window->EmptyPage);
        QCOMPARE(fixture.Window->EmptyLabel->text(),
                 QStringLiteral("В уроке «пустой» нет ни одного шага: упражняться не на чем."));
    }

    void aFaultyLessonOpensNoWindow_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("err");
        const QString bad = folder.filePath(QStringLiteral("bad.mesi"));
        QFile file(bad);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("1 read 5\n2 write 13\n");
        }
        QTest::newRow("a lesson that does not read")
            << QStringList{"--exercise", bad} << bad + ":2:9: ожидался номер блока от 1 до 12";
        QTest::newRow("a missing lesson")
            << QStringList{"--exercise", "no-such.mesi"} << "no-such.mesi: нет такого файла\n";
        // Faults in the arguments are reported under the program's name, faults in a lesson under
        // the lesson's path.
        QTest::newRow("two lessons")
            << QStringList{"--exercise", bad, bad} << "mesi-simulator: лишний аргумент";
        QTest::newRow("with play") << QStringList{"--exercise", "--play", bad}
                                   << "mesi-simulator: --exercise открывает своё окно";
    }

    void aFaultyLessonOpensNoWindow() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, err);
        if (!CanRunPrograms()) {
            QSKIP("no program runs in a browser");
        }
        const ProgramRun run = RunProgram(arguments);
        // Status 2 marks a start that was refused, apart from the 0 and 1 of batch runs that
        // graded a lesson.
        QCOMPARE(run.Status, 2);
        // Only the beginning is compared, so further text may follow the message.
        QVERIFY2(QString::fromUtf8(run.Err).startsWith(err), run.Err.constData());
        QCOMPARE(run.Out, QByteArray());
    }
};

// Supplies a main() that creates the QApplication and runs the private slots. The moc output is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ExerciseCourseTest)
#include "exercise_course_test.moc"
