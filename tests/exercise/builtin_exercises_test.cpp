// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every built-in exercise is a lesson of examples/, carried in the program,
// that reads, has steps to practise, and whose own expect lines hold.
#include "builtin_exercises.h"

#include "cache_notation.h"
#include "lesson_reader.h"
#include "lesson_writer.h"
#include "step_effect.h"

#include "protocol.h"

#include <QDir>
#include <QSet>
#include <QtTest>

// Qt Test runs each private slot as a test, and calls the slot with the _data ending first to get
// the rows for its namesake.
class BuiltinExercisesTest : public QObject {
    Q_OBJECT

  private slots:
    // Holds three sets of file names against each other: the program's list, the files in its
    // resources and the examples folder. Being sets, they may differ in order but not in content,
    // so a lesson missing from any one of them fails.
    void everyExampleIsOneBuiltinExercise() {
        QSet<QString> listed;
        QSet<QString> titles;
        for (const BuiltinExercise& exercise : BuiltinExercises()) {
            // Checked before the insert, because a set would swallow a file listed twice and the
            // later comparisons would still pass.
            QVERIFY2(!listed.contains(exercise.File), exercise.File);
            listed.insert(QString::fromUtf8(exercise.File));
            titles.insert(QString::fromUtf8(exercise.Title));
        }
        // The counts agree only if no two exercises share a title: two files under one title would
        // give one title fewer than files.
        QCOMPARE(titles.size(), listed.size());
        const QStringList carried = QDir(QStringLiteral(":/exercises")).entryList(QDir::Files);
        QCOMPARE(QSet<QString>(carried.begin(), carried.end()), listed);
#ifndef Q_OS_WASM // a browser page sees no folder of the source
        const QStringList examples =
            QDir(QStringLiteral(MESI_EXAMPLES_DIR)).entryList({"*.mesi"}, QDir::Files);
        QCOMPARE(QSet<QString>(examples.begin(), examples.end()), listed);
#endif
    }

    void readsAndItsExpectsHold_data() {
        QTest::addColumn<int>("index");
        const auto exercises = BuiltinExercises();
        for (std::size_t i = 0; i < exercises.size(); ++i) {
            // The row is named after the file, so a failure says which lesson broke.
            QTest::newRow(exercises[i].File) << static_cast<int>(i);
        }
    }

    void readsAndItsExpectsHold() {
        QFETCH(int, index);
        const QByteArray text = BuiltinLessonText(BuiltinExercises()[index]);
        Lesson lesson;
        LessonError error{};
        // The view borrows the bytes of text without copying them, so text has to stay alive while
        // the lesson is read.
        QVERIFY2(ReadLesson(std::string_view(text.constData(), text.size()), lesson, error),
                 error.Message.c_str());
        // Under the lesson's own protocol, as the exercise practises it.
        Machine machine = StartingMachine(lesson.Protocol != 0 ? lesson.Protocol : protocolMesi);
        int steps = 0;
        // Keeps the result of the latest step: the write-back and bus expects ask about that step,
        // while the cache and block expects ask the machine as it now stands.
        StepResult outcome{};
        for (const LessonItem& item : lesson.Items) {
            const QByteArray where = "line " + QByteArray::number(item.Line);
            switch (item.Kind) {
            case ItemKind::Step:
                outcome = RunStep(machine, item.Step);
                ++steps;
                break;
            case ItemKind::ExpectCaches:
                QVERIFY2(ObserveCaches(machine) == item.Caches,
                         (where + ": " + FormatCaches(ObserveCaches(machine)).c_str()).constData());
                break;
            case ItemKind::ExpectBlock:
                QVERIFY2(ObserveBlock(machine, item.Block.Block) == item.Block,
                         (where + ": " +
                          FormatBlockExpect(ObserveBlock(machine, item.Block.Block)).c_str())
                             .constData());
                break;
            case ItemKind::ExpectWriteBack:
                QVERIFY2(WroteBack(outcome) == item.WriteBack, where.constData());
                break;
            case ItemKind::ExpectBus:
                QVERIFY2(BusOf(outcome) == item.Bus,
                         (where + ": " + FormatBus(BusOf(outcome)).c_str()).constData());
                break;
            }
        }
        // Without this a lesson that only reads, or has expect lines alone, would pass with
        // nothing to practise.
        QVERIFY(steps > 0);
    }
};

QTEST_MAIN(BuiltinExercisesTest)
#include "builtin_exercises_test.moc"
