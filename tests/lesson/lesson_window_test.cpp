// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Lessons in the window: a played lesson leaves the same history and caches
// as the batch run of it, a recording of clicks is its own answer key, and
// the program's command line answers as documented.
#include "form1.h"
#include "program_run.h"
#include "window_driver.h"

#include "command_line.h"
#include "lesson_player.h"
#include "session_recorder.h"

#include "lesson_reader.h"
#include "lesson_writer.h"
#include "variant_seed.h"

#include "busy_countdown.h"
#include "protocol.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <utility>

namespace {

// Gives false both when the file can't be opened and when ReadLesson refuses the text. The
// LessonError stays local, so a caller learns that the reading failed but not where; use this for
// lessons expected to be valid.
bool ReadLessonFile(const QString& path, Lesson& lesson) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray text = file.readAll();
    LessonError error{};
    // The view borrows the bytes of text, which therefore has to outlive the call. The length is
    // passed explicitly, with a cast because QByteArray sizes are signed and string_view's are
    // not.
    return ReadLesson(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                      lesson, error);
}

// Joins the caches of processors 1 to ProcessorCount in order. An empty cache still takes its
// place, so blocks held by the first two of four give "S5 | S5 |  | ". The separator must stay the
// same as in JsonCaches, because the two texts are compared as strings.
QString ShownCaches(TForm1& form) {
    QStringList caches;
    for (int p = 1; p <= ProcessorCount; ++p) {
        caches << ShownCache(form, p);
    }
    return caches.join(QStringLiteral(" | "));
}

// Turns the "caches" array of the batch report into the text ShownCaches gives for the window:
// lines of one cache are joined by a space, caches by " | ". For example [["S5"],["S5"],[],[]]
// becomes "S5 | S5 |  | ", with the empty inner arrays keeping their places.
QString JsonCaches(const QJsonArray& caches) {
    QStringList shown;
    for (const QJsonValue& cache : caches) {
        QStringList lines;
        for (const QJsonValue& line : cache.toArray()) {
            lines << line.toString();
        }
        shown << lines.join(' ');
    }
    return shown.join(QStringLiteral(" | "));
}

// Ticks by hand until the player says the step is drawn.
bool TickUntilDrawn(TForm1& form, QSignalSpy& drawn) {
    // The spy has to be empty on entry, or the loop ends before its first tick. The bound of 1000
    // ticks turns a step that never completes into a failed check instead of a hang, and
    // processEvents lets queued events run between ticks.
    for (int tick = 0; tick < 1000 && drawn.isEmpty(); ++tick) {
        form.Timer1Timer();
        QCoreApplication::processEvents();
    }
    // Zero signals means the ticks ran out; two or more mean that one step was announced
    // repeatedly. Both count as failure.
    return drawn.size() == 1;
}

} // namespace

// Each test function, and each data row, gets its own window from init, while the temporary folder
// is shared by the whole run. Qt Test calls the slots in the order they are declared, which
// matters where two tests use one file name: recordingNamesItsProtocol creates moesi.mesi through
// the recorder, which refuses an existing file, and commandLine_data later overwrites it.
class LessonWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;
    // Lives as long as the test object and is deleted with its contents at the end. A test that
    // hands a path in it to SessionRecorder::Create needs a name no earlier test has used.
    QTemporaryDir folder;

  private slots:
    // A failed check here makes Qt Test skip the test function it precedes, so the tests may use
    // form without checking it.
    void init() { QVERIFY(OpenWindow(form)); }
    void cleanup() {
        // The window goes first and the protocol is set back after it. CurrentProtocol outlives
        // the window, so without the reset a test run under MOESI could pass its protocol on to
        // the next test, and several tests here count on starting under MESI.
        form.reset();
        CurrentProtocol = protocolMesi;
    }

    // Makes one row for each .mesi file directly in the examples folder, so a new example is
    // covered without a change here. The listing does not descend into subfolders, which leaves
    // the templates out.
    void playedLessonMatchesTheBatchRun_data() {
        QTest::addColumn<QString>("lesson");
        for (const QString& name :
             QDir(QStringLiteral(MESI_EXAMPLES_DIR)).entryList({QStringLiteral("*.mesi")})) {
            QTest::newRow(qPrintable(name)) << QStringLiteral(MESI_EXAMPLES_DIR "/") + name;
        }
    }
    // Runs the lesson twice, once through --batch with a JSON report and once step by step in the
    // window. The caches are compared after each step, so a difference is caught at the step that
    // causes it; the history is gathered along the way and compared once at the end.
    void playedLessonMatchesTheBatchRun() {
        QFETCH(QString, lesson);
        const ProgramRun batch =
            RunProgram({QStringLiteral("--batch"), lesson, QStringLiteral("--format=json")});
        // An example has to pass its batch run before it is played. A lesson with no steps would
        // already stop here, since that run ends with status 1.
        QCOMPARE(batch.Status, 0);
        QJsonParseError fault{};
        const QJsonDocument report = QJsonDocument::fromJson(batch.Out, &fault);
        // Malformed output would give a null document whose object is empty, and the failure would
        // surface later as a report with too few steps. Checking the parse first names the real
        // cause.
        QCOMPARE(fault.error, QJsonParseError::NoError);

        Lesson played;
        QVERIFY(ReadLessonFile(lesson, played));
        // Played under its own protocol, as the program plays it.
        QVERIFY(form->UseProtocol(played.Protocol != 0 ? played.Protocol : protocolMesi));
        LessonPlayer player(*form);
        // A spy counts just the signals emitted after it is made, so it has to exist before the
        // first Perform.
        QSignalSpy drawn(&player, &LessonPlayer::StepDrawn);
        QStringList batchHistory;
        const QJsonArray items = report.object()[QStringLiteral("items")].toArray();
        // Index of the next report entry not yet used. It moves forward only, which keeps the
        // lesson's steps and the report's steps paired in order.
        qsizetype item = 0;
        for (const LessonItem& step : played.Items) {
            // Other items, such as expectations, do nothing in the window; the batch run has
            // already checked them.
            if (step.Kind != ItemKind::Step) {
                continue;
            }
            // Passes over report entries without a "step" key. With entries step, expectation,
            // step, the first lesson step takes index 0 and leaves item at 1; the second passes
            // over 1, takes 2 and leaves item at 3.
            while (item < items.size() && !items[item].toObject().contains("step")) {
                ++item;
            }
            // A report with fewer steps than the lesson fails here, before the array is indexed
            // past its end.
            QVERIFY(item < items.size());
            const QJsonObject ran = items[item++].toObject();
            for (const QJsonValue& sentence : ran[QStringLiteral("history")].toArray()) {
                batchHistory << sentence.toString();
            }
            // The spy still holds the signal of the step before. Left there, it would make
            // TickUntilDrawn return true at once, and the caches would be compared before this
            // step is drawn.
            drawn.clear();
            player.Perform(step.Step);
            // On failure the message is the step in the lesson's own notation, which tells which
            // step of the row never finished or was announced twice.
            QVERIFY2(TickUntilDrawn(*form, drawn), FormatLessonStep(step.Step).c_str());
            QCOMPARE(ShownCaches(*form), JsonCaches(ran[QStringLiteral("caches")].toArray()));
        }
        // Compares number, order and wording of the sentences, so a sentence that is repeated or
        // comes late in the window fails too.
        QCOMPARE(HistoryLines(*form), batchHistory);
    }

    // While a lesson plays, the window's own timer paces it.
    void playsALessonByTheTimer() {
        // The other tests call the tick handler themselves; here Timer1 runs, and the lesson
        // advances only while the event loop does.
        form->Timer1->start();
        Lesson played;
        QVERIFY(ReadLessonFile(QStringLiteral(MESI_EXAMPLES_DIR "/walkthrough.mesi"), played));
        LessonPlayer player(*form);
        QSignalSpy finished(&player, &LessonPlayer::Finished);
        // The pace is in seconds, so 0.05 asks for 50 milliseconds between steps and keeps the
        // test short.
        player.Play(played, 0.05);
        // Runs the event loop that both timer and player need, for at most ten seconds. It reports
        // just a signal that arrives during the wait, so Finished must not be emitted from inside
        // Play.
        QVERIFY(finished.wait(10000));
        QCOMPARE(HistoryLines(*form),
                 QStringList({"В кэш процессора1 записан и модифицирован блок №5",
                              "Из кэша процессора1 блок №5 записан в ОП, а из ОП записан в кэш "
                              "процессора2"}));
        // The spaces and bars at the end are the empty caches of processors 3 and 4.
        QCOMPARE(ShownCaches(*form), QStringLiteral("S5 | S5 |  | "));
    }

    // Clicks, one refused while transfers show, a removal while they show, a
    // clearing: the recording holds the accepted ones, and --batch of it holds.
    void recordingIsItsOwnAnswerKey() {
        const QString path = folder.filePath(QStringLiteral("session.mesi"));
        QString error;
        // On refusal Create returns null and puts the reason in error, which the next check
        // prints.
        const std::unique_ptr<SessionRecorder> recorder = SessionRecorder::Create(path, error);
        QVERIFY2(recorder != nullptr, qPrintable(error));
        // Has to come before the script, since the recorder learns of the steps through the form
        // it is attached to.
        recorder->Attach(*form);
        // RunScript answers with an empty string when the script went through. In the script P
        // picks the processor, W, R and X the operation, B the block, and T a number of ticks; C
        // clears. The short waits T1 and T5 put the next click in the middle of a transfer, while
        // T200 leaves time for it to end.
        QCOMPARE(RunScript(*form, "W B5 T1 P2 R B5 @5=блок_5 T200 B5 T5 X B5 T1 P3 R B7 "
                                  "P1 X B5 T200 C T200"),
                 QString());
        // The recorder is still alive here, so its lines have to reach the file as the steps are
        // made and not when it is destroyed.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Dropping empty parts keeps the newline at the end of the file from adding an empty last
        // line to the comparison.
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        // Takes the header off the list, so that what remains is steps and expectations alone.
        // Just its beginning is compared.
        QVERIFY(lines.takeFirst().startsWith("# mesi-simulator --record"));
        // Each accepted step is followed by the caches it led to. Processor 3's read of block 7
        // was clicked but has no line. No protocol line stands before the first step, because the
        // session ran under MESI.
        QCOMPARE(lines, QStringList({"1 write 5", "expect M5 | | |", "2 read 5",
                                     "expect S5 | S5 | |", "2 evict 5", "expect E5 | | |",
                                     "1 evict 5", "expect | | |", "1 clear", "expect | | |"}));
        const ProgramRun batch = RunProgram({QStringLiteral("--batch"), path});
        QCOMPARE(batch.Status, 0);
        // Five steps were recorded, each with one expectation, so both totals are 5 of 5. An
        // expectation written before its step had settled would lower the count.
        QVERIFY2(batch.Out.endsWith("совпало ожиданий: 5 из 5\nверных шагов: 5 из 5\n"),
                 batch.Out.constData());
    }

    // Under another protocol than MESI the recording names it, and so runs under it.
    void recordingNamesItsProtocol() {
        // The protocol is chosen before the recorder exists, so the recorder has to take it from
        // the form or the current setting and not from a change it is told about.
        QVERIFY(form->UseProtocol(protocolMoesi));
        const QString path = folder.filePath(QStringLiteral("moesi.mesi"));
        QString error;
        const std::unique_ptr<SessionRecorder> recorder = SessionRecorder::Create(path, error);
        QVERIFY2(recorder != nullptr, qPrintable(error));
        recorder->Attach(*form);
        QCOMPARE(RunScript(*form, "W B5 T200 P2 R B5 T200"), QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.takeFirst().startsWith("# mesi-simulator --record"));
        // Processor 1 holds M5 after its write and O5 after processor 2's read, where MESI would
        // leave S5 in both. A MESI lesson may not name state O, so this recording could not be run
        // without its protocol line.
        QCOMPARE(lines, QStringList({"protocol moesi", "1 write 5", "expect M5 | | |", "2 read 5",
                                     "expect O5 | S5 | |"}));
        const ProgramRun batch = RunProgram({QStringLiteral("--batch"), path});
        QCOMPARE(batch.Status, 0);
        // The batch report opens with the protocol when it is MOESI, while a MESI run opens with
        // the first step. This shows that the line in the file was obeyed.
        QVERIFY2(batch.Out.startsWith("протокол: MOESI\n"), batch.Out.constData());
    }

    // A change of protocol before the first step names the new one; after it,
    // the recording stops there, as a lesson has one protocol.
    void recordingFollowsAChangeOfProtocolUntilItsFirstStep() {
        const QString path = folder.filePath(QStringLiteral("changed.mesi"));
        QString error;
        const std::unique_ptr<SessionRecorder> recorder = SessionRecorder::Create(path, error);
        QVERIFY2(recorder != nullptr, qPrintable(error));
        recorder->Attach(*form);
        // Two changes in a row after Attach: the file must name MOESI alone, with no trace of MSI.
        QVERIFY(form->UseProtocol(protocolMsi));
        QVERIFY(form->UseProtocol(protocolMoesi));
        QCOMPARE(RunScript(*form, "R B5 T200 X B5 T200"), QString());
        // The window itself accepts the change and UseProtocol still returns true. It is the
        // recorder that gives up, keeping the reason for Failure.
        QVERIFY(form->UseProtocol(protocolMesi));
        QVERIFY(recorder->Failed());
        QVERIFY2(recorder->Failure().contains(
                     QStringLiteral("протокол сменился на MESI, а у урока один протокол")),
                 qPrintable(recorder->Failure()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.takeFirst().startsWith("# mesi-simulator --record"));
        // What was recorded before the change stays whole, down to the last expectation, so the
        // file is still a complete lesson.
        QCOMPARE(lines, QStringList({"protocol moesi", "1 read 5", "expect E5 | | |", "1 evict 5",
                                     "expect | | |"}));
    }

    void recordingNeverOverwritesAFile() {
        const QString path = folder.filePath(QStringLiteral("kept.mesi"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1 read 5\n");
        // Closing writes the bytes out before Create looks at the path, and lets the same QFile be
        // opened again for reading below.
        file.close();
        QString error;
        QVERIFY(SessionRecorder::Create(path, error) == nullptr);
        QCOMPARE(error, path + ": файл уже есть; запись не начата, чтобы не затереть его");
        // The message alone would not prove that the file was left as it was, so its content is
        // read back and compared.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("1 read 5\n"));
    }

    // What the program's start makes of its arguments; the refusals are in commandLine below.
    void parsedArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("lesson"); // the batch run's
        QTest::addColumn<QString>("play");
        QTest::addColumn<QString>("exercise"); // "*" for the built-in ones
        QTest::addColumn<QString>("record");
        QTest::addColumn<double>("pace");
        const int window = static_cast<int>(CommandLine::Mode::Window);
        const int batch = static_cast<int>(CommandLine::Mode::Batch);
        // Values follow the order of the columns: arguments, mode, lesson, play, exercise, record,
        // pace. Four strings stand in a row, so a value put in the wrong one of them still
        // compiles and shows up just as a failed comparison. The pace is 1.5 seconds unless --pace
        // is given.
        QTest::newRow("none") << QStringList{} << window << ""
                              << ""
                              << ""
                              << "" << 1.5;
        QTest::newRow("Qt's own options are left to Qt")
            << QStringList{"-platform", "offscreen", "-style", "fusion", "-reverse"} << window << ""
            << ""
            << ""
            << "" << 1.5;
        QTest::newRow("a lesson alone is played") << QStringList{"a.mesi"} << window << ""
                                                  << "a.mesi"
                                                  << ""
                                                  << "" << 1.5;
        QTest::newRow("play at a pace")
            << QStringList{"--play", "a.mesi", "--pace", "0.5"} << window << ""
            << "a.mesi"
            << ""
            << "" << 0.5;
        // Both a comma and a point are taken as the decimal sign, and the option's value must not
        // be mistaken for the lesson that follows it.
        QTest::newRow("a pace with a decimal comma, before the lesson")
            << QStringList{"--pace", "2,5", "a.mesi"} << window << ""
            << "a.mesi"
            << ""
            << "" << 2.5;
        QTest::newRow("the menu entry given no file: --play alone")
            << QStringList{"--play"} << window << ""
            << ""
            << ""
            << "" << 1.5;
        QTest::newRow("play and record together")
            << QStringList{"--record=out.mesi", "--play", "a.mesi"} << window << ""
            << "a.mesi"
            << ""
            << "out.mesi" << 1.5;
        QTest::newRow("a lesson played and recorded")
            << QStringList{"a.mesi", "--record", "out.mesi"} << window << ""
            << "a.mesi"
            << ""
            << "out.mesi" << 1.5;
        QTest::newRow("batch, the lesson after the format")
            << QStringList{"--batch", "--format=json", "a.mesi"} << batch << "a.mesi"
            << ""
            << ""
            << "" << 1.5;
        // A lesson given without an option goes where the mode sends it, wherever it stands: to
        // Lesson with --batch, to ExerciseLesson with --exercise, and otherwise to Play.
        QTest::newRow("batch, the lesson first")
            << QStringList{"a.mesi", "--batch"} << batch << "a.mesi"
            << ""
            << ""
            << "" << 1.5;
        QTest::newRow("batch of standard input")
            << QStringList{"--batch", "-", "--format", "json"} << batch << "-"
            << ""
            << ""
            << "" << 1.5;
        QTest::newRow("batch with the lesson after '='")
            << QStringList{"--batch=a.mesi"} << batch << "a.mesi"
            << ""
            << ""
            << "" << 1.5;
        // After "--" a leading dash no longer marks an option, so "-a.mesi" is taken as a file
        // name.
        QTest::newRow("a lesson that looks like an option, after --")
            << QStringList{"--batch", "--", "-a.mesi"} << batch << "-a.mesi"
            << ""
            << ""
            << "" << 1.5;
        QTest::newRow("an exercise of a lesson")
            << QStringList{"a.mesi", "--exercise"} << window << ""
            << ""
            << "a.mesi"
            << "" << 1.5;
        QTest::newRow("the built-in exercises") << QStringList{"--exercise"} << window << ""
                                                << ""
                                                << "*"
                                                << "" << 1.5;
    }
    void parsedArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(int, mode);
        QFETCH(QString, exercise);
        // The first element is the program's name, as in argv, and is not read as an argument.
        const CommandLine line = ParseCommandLine(QStringList{"mesi-simulator"} + arguments);
        QVERIFY2(line.Error.isEmpty(), qPrintable(line.Error));
        QCOMPARE(static_cast<int>(line.Wanted), mode);
        QTEST(line.Lesson, "lesson");
        QTEST(line.Play, "play");
        // An empty exercise column means that no exercise was asked for, "*" that one was asked
        // for with no lesson named, and other text is the lesson's name. The two comparisons
        // together tell the first two cases apart, as ExerciseLesson is empty in both.
        QCOMPARE(line.Exercise, !exercise.isEmpty());
        QCOMPARE(line.ExerciseLesson, exercise == QLatin1String("*") ? QString() : exercise);
        QTEST(line.Record, "record");
        QTEST(line.PaceSeconds, "pace");
    }

    void parsedProtocols() {
        const CommandLine window =
            ParseCommandLine({"mesi-simulator", "--protocol=MOESI", "--exercise"});
        QVERIFY2(window.Error.isEmpty(), qPrintable(window.Error));
        QCOMPARE(window.Protocol, protocolMoesi);
        const CommandLine compare =
            ParseCommandLine({"mesi-simulator", "--compare", "moesi,msi", "a.mesi", "--protocol",
                              "msi", "--format=json"});
        QVERIFY2(compare.Error.isEmpty(), qPrintable(compare.Error));
        QCOMPARE(compare.Wanted, CommandLine::Mode::Compare);
        QCOMPARE(compare.Lesson, QStringLiteral("a.mesi"));
        // ComparedCount tells how many entries of Compared were given. They keep the order of the
        // command line, here MOESI before MSI, and --protocol is stored separately even when it
        // repeats one of them.
        QCOMPARE(compare.ComparedCount, 2);
        QCOMPARE(compare.Compared[0], protocolMoesi);
        QCOMPARE(compare.Compared[1], protocolMsi);
        QCOMPARE(compare.Protocol, protocolMsi);
        QCOMPARE(compare.Format, BatchFormat::Json);
        // "all" is every registered protocol, in the list's order.
        const CommandLine all = ParseCommandLine({"mesi-simulator", "--compare=ALL", "a.mesi"});
        QVERIFY2(all.Error.isEmpty(), qPrintable(all.Error));
        QCOMPARE(all.ComparedCount, ProtocolCount);
        // Holds as long as the registered protocols are numbered 1 to ProtocolCount without gaps.
        // "ALL" in capitals also shows that the case of the word doesn't matter.
        for (std::uint8_t i = 0; i < ProtocolCount; ++i) {
            QCOMPARE(all.Compared[i], i + 1);
        }
        const CommandLine dragon =
            ParseCommandLine({"mesi-simulator", "--protocol=Dragon", "--batch", "a.mesi"});
        QCOMPARE(dragon.Protocol, protocolDragon);
    }

    // The pace reaches the player's timer to the millisecond, not rounded to seconds.
    void playerKeepsThePaceGiven() {
        Lesson played;
        QVERIFY(ReadLessonFile(QStringLiteral(MESI_EXAMPLES_DIR "/walkthrough.mesi"), played));
        // Values that whole seconds can't carry: 2.5 has to become 2500 and 0.25 has to become
        // 250, where rounding would give 0 for the second.
        for (const auto& [pace, milliseconds] :
             {std::pair{QStringLiteral("2,5"), 2500}, std::pair{QStringLiteral("0.25"), 250}}) {
            const CommandLine line =
                ParseCommandLine({"mesi-simulator", "--pace", pace, "lesson.mesi"});
            LessonPlayer player(*form);
            player.Play(played, line.PaceSeconds);
            QCOMPARE(player.PaceMilliseconds(), milliseconds);
        }
    }

    // Writes the small lessons its rows need, then lists the runs of the program. Qt Test calls
    // this once before the first row, so the files are there for all of them. In these rows status
    // 0 is a run that succeeded, 1 a lesson with nothing to check, and 2 a refusal of the
    // arguments or of a file.
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // the start of standard output; empty: none at all
        QTest::addColumn<QString>("err"); // the start of standard error; empty: none at all
        const QString lesson = QStringLiteral(MESI_EXAMPLES_DIR "/walkthrough.mesi");
        const QString bad = folder.filePath(QStringLiteral("bad.mesi"));
        QFile file(bad);
        if (file.open(QIODevice::WriteOnly)) {
            // The second line is the faulty one: clear takes no block, and the "5" stands at
            // column 9, which gives the ":2:9:" expected in the rows below.
            file.write("1 read 5\n2 clear 5\n");
        }
        const QString moesi = folder.filePath(QStringLiteral("moesi.mesi"));
        QFile moesiFile(moesi);
        if (moesiFile.open(QIODevice::WriteOnly)) {
            moesiFile.write(
                "# MOESI\nprotocol moesi\n1 write 5\n2 read 5\nexpect block 5: O S - -\n");
        }
        const QString owned = folder.filePath(QStringLiteral("owned.mesi"));
        QFile ownedFile(owned);
        if (ownedFile.open(QIODevice::WriteOnly)) {
            ownedFile.write("1 write 5\n2 read 5\nexpect block 5: O S - -\n");
        }
        QTest::newRow("help") << QStringList{"--help"} << QByteArray() << 0 << "Использование: "
                              << "";
        const QString versionOut =
            QStringLiteral("mesi-simulator " MESI_VERSION "\nCopyright (C) ");
        QTest::newRow("version") << QStringList{"--version"} << QByteArray() << 0 << versionOut
                                 << QString();
        // Follows refusals of the command line itself. Faults found in a lesson or template file
        // start with the file's name instead and are expected without it.
        const QString hint = QStringLiteral("\nПодробнее: mesi-simulator --help\n");
        QTest::newRow("an unknown option")
            << QStringList{"--bogus=1"} << QByteArray() << 2 << ""
            << "mesi-simulator: неизвестный параметр «--bogus»" + hint;
        QTest::newRow("a value missing at the end")
            << QStringList{"--play", lesson, "--pace"} << QByteArray() << 2 << ""
            << "mesi-simulator: --pace: ожидалось число секунд от 0 до 3600" + hint;
        QTest::newRow("a value given to a flag")
            << QStringList{"--help=all"} << QByteArray() << 2 << ""
            << "mesi-simulator: --help не принимает значения, найдено «--help=all»" + hint;
        QTest::newRow("two lessons")
            << QStringList{lesson, "--batch", lesson} << QByteArray() << 2 << ""
            << "mesi-simulator: лишний аргумент «" + lesson + "»: ожидался один урок" + hint;
        QTest::newRow("batch with play")
            << QStringList{"--batch", lesson, "--play"} << QByteArray() << 2 << ""
            << "mesi-simulator: --batch работает без окна и не сочетается с --record и --play" +
                   hint;
        QTest::newRow("batch with record")
            << QStringList{"--batch", lesson, "--record", folder.filePath("r.mesi")} << QByteArray()
            << 2 << ""
            << "mesi-simulator: --batch работает без окна и не сочетается с --record и --play" +
                   hint;
        QTest::newRow("batch without a lesson")
            << QStringList{"--format=json", "--batch"} << QByteArray() << 2 << ""
            << "mesi-simulator: --batch: ожидался урок: имя файла или «-» для стандартного "
               "ввода" +
                   hint;
        QTest::newRow("format without batch")
            << QStringList{"--format=json", lesson} << QByteArray() << 2 << ""
            << "mesi-simulator: --format действует только вместе с --batch или --compare" + hint;
        QTest::newRow("an unknown format")
            << QStringList{"--batch", lesson, "--format=xml"} << QByteArray() << 2 << ""
            << "mesi-simulator: неизвестный формат «xml»: ожидался text или json" + hint;
        QTest::newRow("a negative pace")
            << QStringList{"--play", lesson, "--pace", "-1"} << QByteArray() << 2 << ""
            << "mesi-simulator: --pace: ожидалось число секунд от 0 до 3600, найдено «-1»" + hint;
        QTest::newRow("pace without play")
            << QStringList{"--pace", "2", "--exercise"} << QByteArray() << 2 << ""
            << "mesi-simulator: --pace действует только вместе с --play" + hint;
        QTest::newRow("batch of a lesson given before the options")
            << QStringList{lesson, "--batch", "--format=json"} << QByteArray() << 0
            << "{\"lesson\": \"" + lesson + "\", \"protocol\": \"mesi\",\n"
            << "";
        QTest::newRow("batch of a lesson")
            << QStringList{"--batch", lesson} << QByteArray() << 0 << "шаг 1, строка 3: 1 write 5\n"
            << "";
        // Lines ending in CR LF must read like those ending in LF; the step is expected back with
        // no carriage return before its newline.
        QTest::newRow("batch from standard input")
            << QStringList{"--batch", "-"} << QByteArray("1 read 5\r\nexpect E5 | | |\r\n") << 0
            << "шаг 1, строка 1: 1 read 5\n"
            << "";
        // Standard input is named "-" in place of a file, and the column is that of the "0": in "1
        // read 0" it is the eighth character.
        QTest::newRow("a faulty lesson on standard input")
            << QStringList{"--batch", "-"} << QByteArray("1 read 0\n") << 2 << ""
            << "-:1:8: ожидался номер блока от 1 до 12, найдено «0»\n";
        QTest::newRow("a faulty lesson") << QStringList{"--batch", bad} << QByteArray() << 2 << ""
                                         << bad + ":2:9: после clear ожидался конец строки";
        QTest::newRow("a missing lesson")
            << QStringList{"--batch", "no-such.mesi"} << QByteArray() << 2 << ""
            << "no-such.mesi: нет такого файла\n";
        QTest::newRow("playing a faulty lesson opens no window")
            << QStringList{"--play", bad} << QByteArray() << 2 << ""
            << bad + ":2:9: после clear ожидался конец строки";
        QTest::newRow("a faulty lesson alone opens no window")
            << QStringList{bad} << QByteArray() << 2 << ""
            << bad + ":2:9: после clear ожидался конец строки";
        // The one row here where both streams have text: the statistics still go to standard
        // output, while the complaint goes to standard error.
        QTest::newRow("nothing to check")
            << QStringList{"--batch", "-"} << QByteArray("# пусто\n") << 1 << "статистика:\n"
            << "-: в уроке нет ни одного шага: проверять нечего\n";
        QTest::newRow("playing a folder") << QStringList{"--play", folder.path()} << QByteArray()
                                          << 2 << "" << folder.path() + ": это папка";
        QTest::newRow("a lesson under its protocol line")
            << QStringList{"--batch", moesi} << QByteArray() << 0
            << "протокол: MOESI\nшаг 1, строка 3: 1 write 5\n"
            << "";
        QTest::newRow("a lesson under --protocol")
            << QStringList{"--protocol", "moesi", "--batch", owned} << QByteArray() << 0
            << "протокол: MOESI\nшаг 1, строка 1: 1 write 5\n"
            << "";
        QTest::newRow("an unknown protocol")
            << QStringList{"--protocol=mosi", "--batch", owned} << QByteArray() << 2 << ""
            << "mesi-simulator: --protocol: неизвестный протокол «mosi»: ожидался msi, mesi, "
               "moesi, "
               "mesif, dragon или firefly" +
                   hint;
        QTest::newRow("a protocol missing at the end")
            << QStringList{"--batch", owned, "--protocol"} << QByteArray() << 2 << ""
            << "mesi-simulator: --protocol: ожидался протокол msi, mesi, moesi, mesif, dragon или "
               "firefly" +
                   hint;
        const QString against = moesi +
                                ":2:10: урок написан для протокола MOESI, а в командной строке "
                                "--protocol=msi: уберите одно из двух\n";
        QTest::newRow("a protocol against the lesson's, in the batch run")
            << QStringList{"--batch", moesi, "--protocol=msi"} << QByteArray() << 2 << ""
            << against;
        QTest::newRow("a protocol against the lesson's opens no window")
            << QStringList{"--play", moesi, "--protocol=msi"} << QByteArray() << 2 << "" << against;
        QTest::newRow("O in a lesson of MESI's")
            << QStringList{"--batch", owned} << QByteArray() << 2 << ""
            << owned + ":3:17: в протоколе MESI нет состояния O (урок без строки protocol идёт "
                       "по MESI): ожидалось состояние M, E, S, I или «-» для кэша процессора1\n";
        QTest::newRow("a comparison")
            << QStringList{"--compare=msi,mesi,moesi", moesi} << QByteArray() << 0
            << "урок: " + moesi + "; ожидания проверяются по MOESI, протоколу урока\n"
            << "";
        QTest::newRow("a comparison as JSON")
            << QStringList{moesi, "--format=json", "--compare=moesi,msi"} << QByteArray() << 0
            << "{\"moesi\": {\"lesson\": \"" + moesi + "\", \"protocol\": \"moesi\",\n"
            << "";
        QTest::newRow("a comparison of one protocol")
            << QStringList{"--compare=mesi", moesi} << QByteArray() << 2 << ""
            << "mesi-simulator: --compare: ожидались хотя бы два протокола через запятую, "
               "например msi,mesi; по одному протоколу урок выполняет --batch --protocol" +
                   hint;
        QTest::newRow("a protocol compared twice")
            << QStringList{"--compare=msi,MSI", moesi} << QByteArray() << 2 << ""
            << "mesi-simulator: --compare: протокол «MSI» назван дважды" + hint;
        // --compare takes the next argument as its value, so the path is read as a list of
        // protocols. The message quotes it, which lets the user see what happened.
        QTest::newRow("a comparison that took the lesson for its protocols")
            << QStringList{"--compare", moesi} << QByteArray() << 2 << ""
            << "mesi-simulator: --compare: неизвестный протокол «" + moesi +
                   "»: ожидались msi, mesi, moesi, mesif, dragon и firefly через запятую" + hint;
        QTest::newRow("a comparison without a lesson")
            << QStringList{"--compare=msi,mesi"} << QByteArray() << 2 << ""
            << "mesi-simulator: --compare: ожидался урок: имя файла или «-» для стандартного "
               "ввода" +
                   hint;
        QTest::newRow("a comparison in the window")
            << QStringList{"--compare=msi,mesi", moesi, "--record", folder.filePath("c.mesi")}
            << QByteArray() << 2 << ""
            << "mesi-simulator: --compare работает без окна и не сочетается с --record, --play, "
               "--exercise и --diagram" +
                   hint;
        // A repeated option: the same value twice is one; different values are refused.
        const std::pair<QStringList, QString> repeated[] = {
            {{"--protocol=msi", "--protocol", "moesi", "--batch", owned},
             "--protocol задан "
             "дважды с разными значениями: «msi» и «moesi»"},
            {{"--compare=msi,mesi", "--compare=mesi,moesi", moesi},
             "--compare задан дважды с "
             "разными значениями: «msi,mesi» и «mesi,moesi»"},
            {{"--batch", lesson, "--format=json", "--format=text"},
             "--format задан дважды с "
             "разными значениями: «json» и «text»"},
            {{"--play", lesson, "--pace=2", "--pace=2", "--pace=0"},
             "--pace задан дважды с "
             "разными значениями: «2» и «0»"},
        };
        // The part of the message all these refusals share is added here, and each pair holds just
        // what differs. In the --pace case the second "2" is accepted as a repeat, and the later
        // "0" is what conflicts, so the message quotes 2 and 0.
        for (const auto& [given, said] : repeated) {
            QTest::newRow(qPrintable("repeated " + given.constFirst()))
                << given << QByteArray() << 2 << ""
                << "mesi-simulator: " + said + "; оставьте одно" + hint;
        }
        QTest::newRow("the same value twice")
            << QStringList{"--protocol=moesi", "--batch", owned, "--protocol=moesi"} << QByteArray()
            << 0 << "протокол: MOESI\n"
            << "";
        QTest::newRow("a comparison in a batch run")
            << QStringList{"--compare=msi,mesi", "--batch", moesi} << QByteArray() << 2 << ""
            << "mesi-simulator: --compare и --batch не сочетаются: --compare сам выполняет урок "
               "без окна, по каждому из протоколов" +
                   hint;
        // The file written above for the faulty lessons serves as the one that already exists. Its
        // content doesn't matter, because --record is refused before anything is read from it.
        QTest::newRow("recording over a file")
            << QStringList{"--record", bad} << QByteArray() << 2 << ""
            << bad + ": файл уже есть; запись не начата, чтобы не затереть его\n";
        // The folder "none" is never created, so the recorder can't make the file and must not
        // create the folder for it. What follows the fixed words in the message is not compared.
        QTest::newRow("recording where no folder is")
            << QStringList{"--record", folder.filePath("none/x.mesi")} << QByteArray() << 2 << ""
            << folder.filePath("none/x.mesi") + ": не удаётся создать файл";
        QTest::newRow("a typo of an option")
            << QStringList{"--protcol=moesi", lesson} << QByteArray() << 2 << ""
            << "mesi-simulator: неизвестный параметр «--protcol»: возможно, имелся в виду "
               "«--protocol»" +
                   hint;
        const QString moesiTemplate = QStringLiteral(MESI_EXAMPLES_DIR "/templates/moesi.template");
        QTest::newRow("a variant of a template")
            << QStringList{"--variant=7", moesiTemplate} << QByteArray() << 0
            << "# Вариант 7 шаблона «MOESI: владелец отвечает на промах»\n# шаблон: "
            << "";
        // The seed is worked out by the function the program is built around and not written as a
        // number, so the row checks that --student and --salt reach it unchanged and that the
        // result is the variant's number.
        const QString studentsSeed = QString::number(StudentSeed("осень", "2026-17"));
        QTest::newRow("a student's variant")
            << QStringList{moesiTemplate, "--student=2026-17", "--salt=осень"} << QByteArray() << 0
            << QStringLiteral("# Вариант %1 шаблона «").arg(studentsSeed) << "";
        QTest::newRow("a student without the course's salt")
            << QStringList{"--student=17", moesiTemplate} << QByteArray() << 2 << ""
            << "mesi-simulator: --student и --salt выбирают вариант студента только вместе: "
               "номер студента и слово курса" +
                   hint;
        QTest::newRow("a seed and a student")
            << QStringList{"--variant=3", "--student=17", "--salt=x", moesiTemplate} << QByteArray()
            << 2 << ""
            << "mesi-simulator: --variant называет вариант сам, а --student с --salt выбирают его "
               "по студенту: уберите одно из двух" +
                   hint;
        // Variant numbers fill an unsigned 32-bit integer, up to 4294967295. A plain conversion
        // would wrap -1 round to that largest value, so the sign has to be refused.
        QTest::newRow("a seed that is no number")
            << QStringList{"--variant=-1", moesiTemplate} << QByteArray() << 2 << ""
            << "mesi-simulator: --variant: ожидался номер варианта от 0 до 4294967295, найдено "
               "«-1»" +
                   hint;
        QTest::newRow("a lesson taken for a template")
            << QStringList{"--variant=1", lesson} << QByteArray() << 2 << ""
            << lesson + ":3:1: ожидалась строка template и название шаблона, найдено «1»\n";
        QTest::newRow("a variant under another protocol")
            << QStringList{"--variant=1", moesiTemplate, "--protocol=mesi"} << QByteArray() << 2
            << ""
            << moesiTemplate + ":3:1: шаблон написан для протокола MOESI, а в командной строке "
                               "--protocol=mesi: уберите одно из двух\n";
        QTest::newRow("a template practised with no variant named")
            << QStringList{"--exercise", moesiTemplate} << QByteArray() << 2 << ""
            << moesiTemplate +
                   ": это шаблон вариантов, а не урок: урок по нему — вариант, --variant=ЧИСЛО "
                   "или --student=НОМЕР --salt=СЛОВО\n";
        QTest::newRow("a student's variant under another protocol")
            << QStringList{"--exercise", moesiTemplate, "--student=17", "--salt=x",
                           "--protocol=msi"}
            << QByteArray() << 2 << ""
            << moesiTemplate + ":3:1: шаблон написан для протокола MOESI, а в командной строке "
                               "--protocol=msi: уберите одно из двух\n";
        const QString contradiction = folder.filePath(QStringLiteral("msi.template"));
        QFile contradictionFile(contradiction);
        if (contradictionFile.open(QIODevice::WriteOnly)) {
            contradictionFile.write("template X\nprotocol msi\nsteps 3\ninclude read-hit-e\n");
        }
        QTest::newRow("a template that contradicts itself")
            << QStringList{"--variant=1", contradiction} << QByteArray() << 2 << ""
            << contradiction + ":4:9: в протоколе MSI нет правила «read-hit-e»\n";
    }
    // Runs the program once with the row's arguments and standard input. The status is compared
    // first, then both streams.
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const ProgramRun run = RunProgram(arguments, input);
        QCOMPARE(run.Status, status);
        const QString shownOut = QString::fromUtf8(run.Out);
        const QString shownErr = QString::fromUtf8(run.Err);
        // An empty expected text demands an empty stream; other text has to be just its beginning.
        // A refusal therefore may not print a single character to standard output, while a long
        // report can grow at its end without a change to the rows.
        QVERIFY2(out.isEmpty() ? shownOut.isEmpty() : shownOut.startsWith(out),
                 qPrintable(shownOut));
        QVERIFY2(err.isEmpty() ? shownErr.isEmpty() : shownErr.startsWith(err),
                 qPrintable(shownErr));
    }
};

// Creates the application object that windows and timers need, then one test object for the whole
// run. The .moc file is included because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(LessonWindowTest)
#include "lesson_window_test.moc"
