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

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

// Tests the diagram's command line options and its work with the lesson player and the recorder,
// at three levels. The parsing rows call ParseCommandLine alone. The refusals and the slides start
// the real program through RunProgram and judge it by exit status, output and the files it leaves.
// The last two tests build the main window and its companions in this process, with the main
// window's timer ticked by hand where a step takes time. One temporary folder serves the whole
// run, so each test keeps to file names of its own.
class DiagramProgramTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

  private slots:
    // Qt Test calls this after each test function and each data row, also after a failed check.
    // The windows a test opened are its local variables and are gone by then, so the model is
    // reset with nothing left showing it.
    void cleanup() { ResetModel(); }

    // Each row names where the one lesson must land: with --play it goes to Play, with --exercise
    // to ExerciseLesson, and otherwise to DiagramLesson. The two other columns stay empty, so a
    // lesson handed to two places at once fails the row too.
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
        // The rows leave out the program's own name, which stands first in the list the parser
        // takes.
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
        // The file lies in the member folder because the rows run after this function has
        // returned; a folder local to it would be deleted before the program could read the
        // lesson.
        const QString bad = folder.filePath(QStringLiteral("bad.mesi"));
        QFile file(bad);
        if (file.open(QIODevice::WriteOnly)) {
            // The second line is at fault: clear takes no block. In "2 clear 5" the stray 5 is the
            // ninth character, hence the 2:9 that the row below expects.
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
        const QString slides = folder.filePath(QStringLiteral("slides"));
        QTest::newRow("pictures beside a window")
            << QStringList{"--pictures", slides, "--diagram", lesson}
            << "mesi-simulator: --pictures работает без окна";
        QTest::newRow("pictures of no lesson")
            << QStringList{"--pictures", slides} << "mesi-simulator: --pictures: ожидался урок";
        // With the equals sign and nothing after it the option has an empty value, so the lesson
        // that follows must not be taken for the folder's name.
        QTest::newRow("pictures into no folder")
            << QStringList{"--pictures=", lesson} << "mesi-simulator: --pictures: ожидалось";
        QTest::newRow("arrows without pictures")
            << QStringList{"--arrows=own", "--diagram"}
            << "mesi-simulator: --arrows действует только вместе с --pictures";
        QTest::newRow("unknown arrows")
            << QStringList{"--pictures", slides, "--arrows", "mine", lesson}
            << "mesi-simulator: --arrows: неизвестные стрелки «mine»";
    }
    void refusals() {
        // A browser page can start no process, so there the rows are skipped instead of failing.
        if (!CanRunPrograms()) {
            QSKIP("a page starts no program");
        }
        QFETCH(QStringList, arguments);
        QFETCH(QString, err);
        const ProgramRun run = RunProgram(arguments);
        // A refusal has three marks: exit status 2, nothing on standard output, and the reason on
        // standard error.
        QCOMPARE(run.Status, 2);
        QVERIFY(run.Out.isEmpty());
        // Only the beginning is compared, so a row may give the part of the message that matters
        // and leave out what follows it. The whole error text is printed if the check fails.
        QVERIFY2(QString::fromUtf8(run.Err).startsWith(err), run.Err.constData());
    }

    // --pictures: the slides of a whole lesson, a PNG and an SVG a step, as
    // the window saves them, named by step; the view of arrows asked for.
    void writesTheSlidesOfALesson() {
        if (!CanRunPrograms()) {
            QSKIP("a page starts no program");
        }
        const QString lesson = folder.filePath(QStringLiteral("moesi.mesi"));
        QFile file(lesson);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Three operations make three slides; the protocol and expect lines count as none.
        // Processor 1 writes block 7 and holds it in M, the read by processor 2 makes that copy O,
        // and the read by processor 3 is then answered by the owner, which is the arrow looked for
        // in step 3.
        file.write("protocol moesi\n1 write 7\n2 read 7\nexpect O7 | S7 | |\n3 read 7\n");
        // Closed before the program starts, so that the buffered text is on the disk when another
        // process reads it.
        file.close();
        // Each view gets a folder of its own, since --pictures refuses one that already holds
        // files.
        for (const QString& arrows : {QStringLiteral("all"), QStringLiteral("own")}) {
            const QString slides = folder.filePath(QStringLiteral("slides-") + arrows);
            // The two options are given in different forms, one joined by an equals sign and one
            // followed by its value, so both forms are tried in one run.
            const ProgramRun run =
                RunProgram({QStringLiteral("--pictures=") + slides, "--arrows", arrows, lesson});
            QCOMPARE(run.Status, 0);
            QVERIFY2(QString::fromUtf8(run.Out).startsWith(
                         QStringLiteral("Рисунки шагов урока (3) записаны в папку ")),
                     run.Out.constData());
            // The list is built in the order of sorted names, the PNG before the SVG within each
            // step, to match the listing by name below. A build without Qt SVG expects the PNG
            // files alone.
            QStringList expected;
            for (const char* step : {"step-01", "step-02", "step-03"}) {
                expected << QString::fromLatin1(step) + ".png";
#ifdef MESI_DIAGRAM_SVG
                expected << QString::fromLatin1(step) + ".svg";
#endif
            }
            // The whole listing is compared, hidden entries and folders included, so a leftover
            // scratch file fails the test just as a missing slide does.
            QCOMPARE(QDir(slides).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                            QDir::Name),
                     expected);
            // A file of the right name is not enough: QImage is null unless the PNG can be
            // decoded.
            QVERIFY(!QImage(QDir(slides).filePath("step-02.png")).isNull());
#ifdef MESI_DIAGRAM_SVG
            QFile svg(QDir(slides).filePath("step-03.svg"));
            QVERIFY(svg.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(svg.readAll());
            QVERIFY(text.contains(QStringLiteral("Диаграмма состояний MOESI")));
            QVERIFY(text.contains(QStringLiteral("Шаг 3 из 3. Процессор3 читает блок 7.")));
            // The owner's answer is another's arrow: drawn with all, not with own.
            QCOMPARE(text.contains(QStringLiteral(">BusRd / Flush ")), arrows == "all");
#endif
        }
    }

    // What --pictures refuses it refuses with the place and the reason, and
    // leaves nothing behind: no folder, nothing in the folder it was given.
    void refusedPicturesLeaveNothing() {
        if (!CanRunPrograms()) {
            QSKIP("a page starts no program");
        }
        const QString lesson = QStringLiteral(MESI_EXAMPLES_DIR "/walkthrough.mesi");
        const QString bad = folder.filePath(QStringLiteral("faulty.mesi"));
        QFile faulty(bad);
        QVERIFY(faulty.open(QIODevice::WriteOnly));
        faulty.write("1 read 5\n2 wrte 5\n");
        faulty.close();
        const QString empty = folder.filePath(QStringLiteral("empty.mesi"));
        QFile nothing(empty);
        QVERIFY(nothing.open(QIODevice::WriteOnly));
        // A lesson with only a comment has no fault in its text, so it is the lack of steps that
        // must be refused here.
        nothing.write("# no step\n");
        nothing.close();
        const QString full = folder.filePath(QStringLiteral("full"));
        QVERIFY(QDir().mkpath(full));
        // The file is there to make the folder not empty, and to show afterwards that a refused
        // run neither removed it nor added to it.
        QFile kept(QDir(full).filePath(QStringLiteral("notes.txt")));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.close();
        // Only a path: the folder is not made here. The first two cases name it as the folder to
        // write, and the last as the absent parent of "deeper".
        const QString fresh = folder.filePath(QStringLiteral("fresh"));
        const struct {
            QString Folder;
            QString Lesson;
            QString Err;
        } cases[] = {
            {fresh, bad, bad + QStringLiteral(":2:3: ожидалась операция")},
            {fresh, empty, QStringLiteral("mesi-simulator: в уроке нет ни одного шага")},
            {full, lesson,
             QStringLiteral("mesi-simulator: ") + QDir::toNativeSeparators(full) +
                 QStringLiteral(": папка не пуста")},
            {QDir(fresh).filePath("deeper"), lesson,
             QStringLiteral("mesi-simulator: ") +
                 QDir::toNativeSeparators(QDir(fresh).filePath("deeper")) +
                 QStringLiteral(": нет папки ") + QDir::toNativeSeparators(fresh)},
        };
        for (const auto& refused : cases) {
            const ProgramRun run = RunProgram({"--pictures", refused.Folder, refused.Lesson});
            QCOMPARE(run.Status, 2);
            QVERIFY(run.Out.isEmpty());
            QVERIFY2(QString::fromUtf8(run.Err).startsWith(refused.Err), run.Err.constData());
            // Checked after each case, not once at the end, because the cases share this path: a
            // folder left by an early one would give the last case the parent it must lack.
            QVERIFY(!QFileInfo::exists(fresh));
            QCOMPARE(QDir(full).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList{QStringLiteral("notes.txt")});
            // No scratch folder is left beside it either.
            QCOMPARE(QDir(folder.path())
                         .entryList(QStringList{QStringLiteral(".*.part-*")},
                                    QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{});
        }
    }

    // --play --diagram: each step the player performs joins the timeline as
    // the main window draws it.
    void followsAPlayedLesson() {
        // Declared first and so destroyed last: the player and the diagram below are both built on
        // this window.
        std::unique_ptr<TForm1> form;
        QVERIFY(OpenWindow(form));
        LessonPlayer player(*form);
        // With no lesson given the timeline starts empty, and the three steps counted at the end
        // can come only from the player.
        const std::unique_ptr<DiagramWindow> diagram = OpenDiagram(*form, nullptr);
        Lesson lesson;
        LessonError error{};
        QVERIFY(ReadLesson("1 write 5\n2 read 5\n3 clear\n", lesson, error));
        // Set up before the first step, so that no StepDrawn signal goes uncounted.
        QSignalSpy drawn(&player, &LessonPlayer::StepDrawn);
        for (const LessonItem& item : lesson.Items) {
            const qsizetype before = drawn.size();
            player.Perform(item.Step);
            // The step is over when the count of StepDrawn signals grows. Ticking by hand avoids
            // waiting for real time, and the limit of 400 ticks keeps a step that is never drawn
            // from hanging the test. If the signal came within Perform, no tick is made.
            for (int tick = 0; tick < 400 && drawn.size() == before; ++tick) {
                QCoreApplication::processEvents();
                form->Timer1Timer();
            }
            // Lets queued calls run after the signal, so that the diagram has moved on before it
            // is asked for its step.
            QCoreApplication::processEvents();
            // Steps are numbered from 1, so a current step equal to the count means that the
            // newest one is shown.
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
        // Attached before the diagram is opened, because OpenDiagram carries out the lesson's
        // steps at once and the recorder has to be listening by then.
        recorder->Attach(*form);
        Lesson lesson;
        LessonError fault{};
        QVERIFY(ReadLesson("1 write 5\n2 read 5\n", lesson, fault));
        const std::unique_ptr<DiagramWindow> diagram = OpenDiagram(*form, &lesson);
        // The recording is finished, and its success checked, before the file is read back.
        QVERIFY(recorder->Finish());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString recorded = QString::fromUtf8(file.readAll());
        // The lesson given has no expect lines; the recorder adds them from the caches after each
        // step. The write leaves M5 in cache 1, and the read by processor 2 turns that into S5 in
        // both.
        QVERIFY2(recorded.contains(QStringLiteral("1 write 5\nexpect M5 | | |\n2 read 5\nexpect "
                                                  "S5 | S5 | |\n")),
                 qPrintable(recorded));
        QCOMPARE(diagram->Steps().Count(), std::size_t{2});
    }
};

// Supplies main() with the application object. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(DiagramProgramTest)
#include "diagram_program_test.moc"
