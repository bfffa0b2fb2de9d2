// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The grade a teacher can trust: the answers an exercise saves, run by the
// batch run, find the same steps wrong as the window marked, and the same
// score, whatever the mistake (a state, the write-back, both) and on every
// kind of step.
#include "exercise_driver.h"

#include "batch_run.h"
#include "lesson_reader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <set>

namespace {

// Reads, writes, removals and a clear; steps that write back and steps that
// do not, hits and misses, a removal of a block the cache does not hold.
constexpr const char* EveryKindOfStep = "1 write 5\n"  // a miss: M, no write-back
                                        "2 read 5\n"   // the owner writes back: S S
                                        "3 write 7\n"  // another block
                                        "3 evict 7\n"  // a Modified line: written back
                                        "2 write 5\n"  // an upgrade: no transfer
                                        "2 clear\n"    // shown, not asked: writes back
                                        "1 read 5\n"   // its own Invalid line: a miss, E
                                        "4 evict 5\n"; // not held: nothing

// "M S - - y": the states of processors 1 to 4 and the write-back, as the
// driver's ChooseByMouse takes them.
QString Choices(const Prediction& answer) {
    QStringList words;
    for (const std::uint8_t state : answer.States) {
        words << (state == csEmpty ? QStringLiteral("-") : QString::fromUtf8(StateLetter(state)));
    }
    words << (answer.WriteBack == 1 ? QStringLiteral("y") : QStringLiteral("n"));
    return words.join(' ');
}

// The right answer turned wrong as the mode says: 'r' kept right, 's' the
// processor's own state wrong, 'w' the write-back wrong, 'b' both.
Prediction Answered(Prediction right, std::uint8_t processor, char mode) {
    if (mode == 's' || mode == 'b') {
        std::uint8_t& own = right.States[processor - 1];
        own = own == csEmpty ? csShared : csEmpty;
    }
    if (mode == 'w' || mode == 'b') {
        right.WriteBack = right.WriteBack == 1 ? 0 : 1;
    }
    return right;
}

// The batch run's JSON report of the file, written beside it. (Not
// std::tmpfile: Windows makes those in the drive's root, where tests side by
// side may not get one.)
QJsonObject BatchReportOf(const QString& path, int& status) {
    const QByteArray reportPath = (path + QStringLiteral(".json")).toLocal8Bit();
    const QByteArray errorPath = (path + QStringLiteral(".err")).toLocal8Bit();
    std::FILE* out = std::fopen(reportPath.constData(), "wb");
    std::FILE* err = std::fopen(errorPath.constData(), "wb");
    status = out != nullptr && err != nullptr
                 ? RunBatch(path.toStdString(), {BatchFormat::Json}, out, err)
                 : -1;
    for (std::FILE* file : {out, err}) {
        if (file != nullptr) {
            std::fclose(file);
        }
    }
    QFile report(QString::fromLocal8Bit(reportPath));
    return report.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(report.readAll()).object()
                                            : QJsonObject();
}

QString Listed(const std::set<int>& steps) {
    QStringList numbers;
    for (const int step : steps) {
        numbers << QString::number(step);
    }
    return numbers.join(' ');
}

} // namespace

class SavedAnswersTest : public QObject {
    Q_OBJECT

    ExerciseFixture fixture;
    QTemporaryDir folder;

  private slots:
    void init() { QVERIFY(OpenExercise(fixture)); }
    void cleanup() {
        fixture.Window.reset();
        fixture.Form.reset();
    }

    void batchRunGradesAsTheWindow_data() {
        QTest::addColumn<QString>("modes"); // one for each asked step, in order
        QTest::newRow("all right") << "rrrrrrr";
        QTest::newRow("a state wrong on every step") << "sssssss";
        QTest::newRow("the write-back wrong on every step") << "wwwwwww";
        QTest::newRow("both wrong on every step") << "bbbbbbb";
        QTest::newRow("each mistake on each kind") << "swbrbsw";
    }

    void batchRunGradesAsTheWindow() {
        QFETCH(QString, modes);
        Lesson lesson;
        QString error;
        QVERIFY2(ReadLessonText(QString::fromUtf8(EveryKindOfStep), lesson, error),
                 qPrintable(error));
        const std::vector<Prediction> right = RightAnswers(lesson);
        ExerciseWindow& window = *fixture.Window;
        window.Start(lesson, QStringLiteral("все виды шагов"));
        QCOMPARE(window.Pages->currentWidget(), window.StepPage);

        // The steps the window marks wrong, numbered as the batch run numbers them.
        std::set<int> markedWrong;
        qsizetype asked = 0;
        for (std::size_t i = 0; i < right.size(); ++i) {
            const LessonStep step = window.Current().Steps[i].Step;
            if (IsAsked(step)) {
                QVERIFY(asked < modes.size());
                const char mode = modes[asked++].toLatin1();
                ChooseByMouse(window, Choices(Answered(right[i], step.Processor, mode)));
            }
            QTest::mouseClick(window.CheckButton, Qt::LeftButton);
            QVERIFY2(TickUntilMarked(fixture), qPrintable(QString::number(i + 1)));
            const ExerciseStep& checked = window.Current().Steps[i];
            if (IsAsked(step) && !StepRight(checked)) {
                markedWrong.insert(static_cast<int>(i + 1));
            }
            QTest::mouseClick(window.NextButton, Qt::LeftButton);
        }
        QCOMPARE(asked, modes.size());
        QCOMPARE(window.Pages->currentWidget(), window.SummaryPage);
        const Score score = ScoreOf(window.Current());

        const QString path =
            folder.filePath(QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(".mesi"));
        QVERIFY(window.SaveTo(path));
        int status = -1;
        const QJsonObject report = BatchReportOf(path, status);
        QVERIFY(!report.isEmpty());
        std::set<int> batchWrong;
        for (const QJsonValue& value : report[QStringLiteral("items")].toArray()) {
            const QJsonObject item = value.toObject();
            if (item.contains(QStringLiteral("expect")) && !item[QStringLiteral("held")].toBool()) {
                batchWrong.insert(item[QStringLiteral("afterStep")].toInt());
            }
        }
        QCOMPARE(Listed(batchWrong), Listed(markedWrong));
        const QJsonObject steps = report[QStringLiteral("steps")].toObject();
        QCOMPARE(steps[QStringLiteral("right")].toInteger(), static_cast<qint64>(score.Right));
        QCOMPARE(steps[QStringLiteral("checked")].toInteger(), static_cast<qint64>(score.Checked));
        QCOMPARE(status, markedWrong.empty() ? BatchHeld : BatchFailed);
    }
};

QTEST_MAIN(SavedAnswersTest)
#include "saved_answers_test.moc"
