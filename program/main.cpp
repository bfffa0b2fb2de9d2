// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "answer_files.h"
#include "command_line.h"
#include "console.h"
#include "diagram_start.h"
#include "diagram_window.h"
#include "embedded_font.h"
#include "exercise_start.h"
#include "exercise_window.h"
#include "form1.h"
#include "lesson_pictures.h"
#include "lesson_player.h"
#include "native_file_name.h"
#include "page_window.h"
#include "program_arguments.h"
#include "session_recorder.h"
#include "window_behaviours.h"

#include "answer_marks.h"
#include "batch_run.h"
#include "compare_run.h"
#include "grade_sheet.h"
#include "lesson_input.h"
#include "moodle_bank.h"
#include "system_errors.h"
#include "variant_run.h"

#include "protocol.h"

#include <QApplication>
#include <QDir>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

// --help's or --version's text, whose loss is a failure like any other output's.
int PrintOutOrSay(const QString& text) {
    if (PrintOut(text)) {
        return 0;
    }
    const std::string reason = SystemErrorReason(errno, FileUse::Write);
    PrintError(QStringLiteral("mesi-simulator: не удаётся вывести текст: ") +
               QString::fromStdString(reason) + QLatin1Char('\n'));
    return UsageRefused;
}

// Help, version and refusals need Qt's core for the parser's texts, never a screen.
int RunWithoutWindow(int argc, char* argv[], const CommandLine& line) {
    if (line.Wanted == CommandLine::Mode::Batch) {
        const std::string lesson = NativeFileName(line.Lesson);
        return RunBatch(lesson, {line.Format, line.Protocol, FileIsSavedAnswers(lesson)}, stdout,
                        stderr);
    }
    if (line.Wanted == CommandLine::Mode::Compare) {
        return RunComparison(NativeFileName(line.Lesson),
                             {line.Compared, line.ComparedCount, line.Format, line.Protocol},
                             stdout, stderr);
    }
    if (line.Wanted == CommandLine::Mode::Grades) {
        return WriteGradeSheet(NativeFileName(line.GradesTemplate), AnswerFiles(line.Graded),
                               line.Salt.toStdString(), stdout, stderr);
    }
    if (line.Wanted == CommandLine::Mode::Moodle) {
        return WriteMoodleBank(NativeFileName(line.Lesson), line.Questions, stdout, stderr);
    }
    if (line.Wanted == CommandLine::Mode::Variant) {
        return WriteVariant(NativeFileName(line.Lesson), line.Seed, line.Protocol, stdout, stderr);
    }
    QCoreApplication application(argc, argv);
    LoadQtRussian(application);
    QCoreApplication::setApplicationName(QStringLiteral("mesi-simulator"));
    switch (line.Wanted) {
    case CommandLine::Mode::Help:
        return PrintOutOrSay(HelpText());
    case CommandLine::Mode::Version:
        return PrintOutOrSay(VersionText());
    default:
        // Read again now that Qt's own messages, if any, are in Russian.
        PrintError(QStringLiteral("mesi-simulator: ") +
                   ParseCommandLine(ProgramArguments(argc, argv)).Error + QLatin1Char('\n') +
                   UsageHint() + QLatin1Char('\n'));
        return UsageRefused;
    }
}

// --play's, --exercise's or --diagram's lesson, read whole before the window
// opens under --protocol, if given: a faulty one, or one whose protocol line
// says another, opens none.
bool ReadPlayedLesson(const QString& path, std::uint8_t given, Lesson& lesson) {
    std::string message;
    if (!ReadLessonFile(NativeFileName(path), lesson, message, given)) {
        if (FileIsTemplate(NativeFileName(path))) {
            // Not a lesson's fault at its first line: a lesson of its own for each student.
            message = message.substr(0, message.find(':')) +
                      ": это шаблон вариантов, а не урок: урок по нему — вариант, "
                      "--variant=ЧИСЛО или --student=НОМЕР --salt=СЛОВО";
        }
        PrintError(QString::fromStdString(message) + QLatin1Char('\n'));
        return false;
    }
    return true;
}

// --pictures: the lesson read whole, then each step's picture drawn with the
// window's font, no window shown; 2 with the place and the reason, nothing
// written, when the lesson or the folder is refused.
int RunPictures(int argc, char* argv[], const CommandLine& line) {
    Lesson lesson;
    if (!ReadPlayedLesson(line.Lesson, line.Protocol, lesson)) {
        return UsageRefused;
    }
    // Refused before Qt starts, which may have its own words for the console.
    const QString refused = PicturesRefusal(lesson, line.Pictures);
    if (!refused.isEmpty()) {
        PrintError(QStringLiteral("mesi-simulator: ") + refused + QLatin1Char('\n'));
        return UsageRefused;
    }
    CurrentProtocol = line.Protocol != 0     ? line.Protocol
                      : lesson.Protocol != 0 ? lesson.Protocol
                                             : protocolMesi;
#if !defined(Q_OS_WIN) && !defined(Q_OS_WASM)
    // Drawn off any screen, on a machine with none too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#endif
    QGuiApplication application(argc, argv);
    LoadQtRussian(application);
    RegisterEmbeddedFont();
    const ArrowView view = line.PictureArrows == CommandLine::Arrows::Own      ? ArrowView::Own
                           : line.PictureArrows == CommandLine::Arrows::Others ? ArrowView::Others
                                                                               : ArrowView::Both;
    QString error;
    const std::size_t drawn = WriteLessonPictures(
        lesson,
        {line.Pictures, view, line.PictureArrows == CommandLine::Arrows::Step, WindowFont()},
        error);
    if (drawn == 0) {
        PrintError(QStringLiteral("mesi-simulator: ") + error + QLatin1Char('\n'));
        return UsageRefused;
    }
    return PrintOutOrSay(QStringLiteral("Рисунки шагов урока (%1) записаны в папку %2\n")
                             .arg(drawn)
                             .arg(QDir::toNativeSeparators(line.Pictures)));
}

} // namespace

int main(int argc, char* argv[]) {
    const CommandLine line = ParseCommandLine(ProgramArguments(argc, argv));
    if (line.Wanted == CommandLine::Mode::Pictures) {
        AttachToParentConsole();
        return RunPictures(argc, argv, line);
    }
    if (!line.NeedsWindow()) {
        AttachToParentConsole();
        return RunWithoutWindow(argc, argv, line);
    }
    // Whatever can refuse the start does so before the window opens.
    Lesson played;
    if (!line.Play.isEmpty()) {
        AttachToParentConsole();
        if (!ReadPlayedLesson(line.Play, line.Protocol, played)) {
            return UsageRefused;
        }
    }
    Lesson practised;
    AnswerMarks marks;
    QString practisedTitle;
    if (!line.ExerciseLesson.isEmpty()) {
        AttachToParentConsole();
        if (line.SeedGiven) {
            // A template: the student's own variant, and the marks its answers carry.
            std::string message;
            std::string title;
            if (!ReadVariantLesson(NativeFileName(line.ExerciseLesson), line.Seed, line.Protocol,
                                   practised, marks, title, message)) {
                PrintError(QString::fromStdString(message) + QLatin1Char('\n'));
                return UsageRefused;
            }
            marks.Id = line.Student.toStdString();
            practisedTitle = QString::fromStdString(title);
        } else if (!ReadPlayedLesson(line.ExerciseLesson, line.Protocol, practised)) {
            return UsageRefused;
        }
    }
    Lesson loaded;
    if (!line.DiagramLesson.isEmpty()) {
        AttachToParentConsole();
        if (!ReadPlayedLesson(line.DiagramLesson, line.Protocol, loaded)) {
            return UsageRefused;
        }
    }
    // The window plays the protocol asked for, or the lesson's own.
    CurrentProtocol = line.Protocol != 0        ? line.Protocol
                      : played.Protocol != 0    ? played.Protocol
                      : practised.Protocol != 0 ? practised.Protocol
                      : loaded.Protocol != 0    ? loaded.Protocol
                                                : protocolMesi;
    std::unique_ptr<SessionRecorder> recorder;
    if (!line.Record.isEmpty()) {
        QString error;
        AttachToParentConsole();
#ifdef SIGXFSZ
        // Past a file-size limit a write fails, and the recorder says so.
        std::signal(SIGXFSZ, SIG_IGN);
#endif
        recorder = SessionRecorder::Create(line.Record, error);
        if (recorder == nullptr) {
            PrintError(error + QLatin1Char('\n'));
            return UsageRefused;
        }
    }

    QApplication application(argc, argv);
    LoadQtRussian(application);
    // The window's class, which the menu entry's StartupWMClass names, whatever
    // the name the program was started by; desktop shells match the window to
    // its menu entry and icon by these.
    QCoreApplication::setApplicationName(QStringLiteral("mesi-simulator"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.mesi_simulator.simulator"));
    RegisterEmbeddedFont();
    TForm1 window;
    KeepWindowInPage(window);
    if (recorder != nullptr) {
        recorder->Attach(window);
    }
    LessonPlayer player(window);
    // In a browser show() would stretch the window over the whole page; its
    // controls stand at fixed places, so that only adds blank space.
    // showNormal() gives the window its own size, place and frame there as on
    // the desktop, where the two are the same.
    window.showNormal();
    if (!line.Play.isEmpty()) {
        // Taken, not copied: a long lesson is held once.
        player.Play(std::move(played), line.PaceSeconds);
    }
    std::unique_ptr<ExerciseWindow> exercise;
    if (line.Exercise) {
        exercise = OpenExercise(window, line.ExerciseLesson, practised, marks, practisedTitle);
    }
    // After the exercise, whose place it keeps clear of.
    std::unique_ptr<DiagramWindow> diagram;
    if (line.Diagram) {
        diagram = OpenDiagram(window, line.DiagramLesson.isEmpty() ? nullptr : &loaded);
    }
    if (exercise != nullptr && diagram != nullptr) {
        // Beside «Шаг 2 из 7» of the exercise, the diagram numbers its steps as the lesson's.
        QObject::connect(exercise.get(), &ExerciseWindow::StepAsked, diagram.get(),
                         &DiagramWindow::NumberAsLesson);
        diagram->NumberAsLesson(exercise->AskedStep(), exercise->Current().Steps.size());
    }
    // A page fits one window beside the main one: the exercise, else the diagram.
    FitPageToWindows(window,
                     exercise != nullptr ? static_cast<QWidget*>(exercise.get()) : diagram.get());
    const int status = QApplication::exec();
    if (recorder != nullptr && !recorder->Finish()) {
        PrintError(recorder->Failure() + QLatin1Char('\n'));
        return RecordingFailed;
    }
    return status;
}
