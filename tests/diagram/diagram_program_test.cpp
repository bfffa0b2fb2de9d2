// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// --diagram on the command line, and the diagram with the main window's other
// companions: a played lesson fills its timeline step by step, a lesson
// loaded at once is recorded whole, and what the program refuses it refuses
// before any window opens.
#include "diagram_start.h"
#include "diagram_window.h"
#include "program_run.h"
#include "window_driver.h"

#include "command_line.h"
#include "form1.h"
#include "lesson_player.h"
#include "session_recorder.h"

#include "lesson_reader.h"

#include "busy_countdown.h"
#include "cache_notation.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

class DiagramProgramTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

  private slots:
    void cleanup() { ResetModel(); }

    void parsedArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("play");
        QTest::addColumn<QString>("exercise");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("alone") << QStringList{"--diagram"} << ""
                               << ""
                               << "";
        QTest::newRow("a lesson loaded into it") << QStringList{"--diagram", "a.mesi"} << ""
                                                 << ""
                                                 << "a.mesi";
        QTest::newRow("following a played lesson")
            << QStringList{"--play", "a.mesi", "--diagram"} << "a.mesi"
            << ""
            << "";
        QTest::newRow("beside the exercise, which takes the lesson")
            << QStringList{"--diagram", "--exercise", "a.mesi"} << ""
            << "a.mesi"
            << "";
        QTest::newRow("with a recording")
            << QStringList{"--record", "out.mesi", "--diagram", "a.mesi"} << ""
            << ""
            << "a.mesi";
    }
    void parsedArguments() {
        QFETCH(QStringList, arguments);
        const CommandLine line = ParseCommandLine(QStringList{"mesi-simulator"} + arguments);
        QVERIFY(line.Wanted == CommandLine::Mode::Window);
        QVERIFY(line.Diagram);
        QTEST(line.Play, "play");
        QTEST(line.ExerciseLesson, "exercise");
        QTEST(line.DiagramLesson, "loaded");
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("err");
        const QString lesson = QStringLiteral(MESI_EXAMPLES_DIR "/walkthrough.mesi");
        const QString bad = folder.filePath(QStringLiteral("bad.mesi"));
        QFile file(bad);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("1 read 5\n2 clear 5\n");
        }
        QTest::newRow("a lesson of its own beside --play")
            << QStringList{"--play", lesson, "--diagram", lesson}
            << "mesi-simulator: лишний аргумент";
        QTest::newRow("with --batch") << QStringList{"--batch", lesson, "--diagram"}
                                      << "mesi-simulator: --batch работает без окна";
        QTest::newRow("a faulty lesson opens no window")
            << QStringList{"--diagram", bad} << bad + ":2:9: после clear ожидался конец строки";
        QTest::newRow("a missing lesson") << QStringList{"--diagram", folder.filePath("none.mesi")}
                                          << folder.filePath("none.mesi") + ": нет такого файла";
    }
    void refusals() {
        if (!CanRunPrograms()) {
            QSKIP("a page starts no program");
        }
        QFETCH(QStringList, arguments);
        QFETCH(QString, err);
        const ProgramRun run = RunProgram(arguments);
        QCOMPARE(run.Status, 2);
        QVERIFY(run.Out.isEmpty());
        QVERIFY2(QString::fromUtf8(run.Err).startsWith(err), run.Err.constData());
    }

    // --play --diagram: each step the player performs joins the timeline as
    // the main window draws it.
    void followsAPlayedLesson() {
        std::unique_ptr<TForm1> form;
        QVERIFY(OpenWindow(form));
        LessonPlayer player(*form);
        const std::unique_ptr<DiagramWindow> diagram = OpenDiagram(*form, nullptr);
        Lesson lesson;
        LessonError error{};
        QVERIFY(ReadLesson("1 write 5\n2 read 5\n3 clear\n", lesson, error));
        QSignalSpy drawn(&player, &LessonPlayer::StepDrawn);
        for (const LessonItem& item : lesson.Items) {
            const qsizetype before = drawn.size();
            player.Perform(item.Step);
            for (int tick = 0; tick < 400 && drawn.size() == before; ++tick) {
                QCoreApplication::processEvents();
                form->Timer1Timer();
            }
            QCoreApplication::processEvents();
            QCOMPARE(diagram->Current(), diagram->Steps().Count());
        }
        QCOMPARE(diagram->Steps().Count(), std::size_t{3});
        QCOMPARE(diagram->findChild<QLabel*>(QStringLiteral("StepLabel"))->text(),
                 QStringLiteral("Шаг 3 из 3. Процессор3 очищает свой кэш."));
    }

    // --record --diagram LESSON: the steps loaded at once are recorded, so
    // that the recording stays its own answer key.
    void aLoadedLessonIsRecorded() {
        std::unique_ptr<TForm1> form;
        QVERIFY(OpenWindow(form));
        QString error;
        const QString path = folder.filePath(QStringLiteral("session.mesi"));
        std::unique_ptr<SessionRecorder> recorder = SessionRecorder::Create(path, error);
        QVERIFY2(recorder != nullptr, qPrintable(error));
        recorder->Attach(*form);
        Lesson lesson;
        LessonError fault{};
        QVERIFY(ReadLesson("1 write 5\n2 read 5\n", lesson, fault));
        const std::unique_ptr<DiagramWindow> diagram = OpenDiagram(*form, &lesson);
        QVERIFY(recorder->Finish());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString recorded = QString::fromUtf8(file.readAll());
        QVERIFY2(recorded.contains(QStringLiteral("1 write 5\nexpect M5 | | |\n2 read 5\nexpect "
                                                  "S5 | S5 | |\n")),
                 qPrintable(recorded));
        QCOMPARE(diagram->Steps().Count(), std::size_t{2});
    }
};

QTEST_MAIN(DiagramProgramTest)
#include "diagram_program_test.moc"
