// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A recording on a disk that fills up: the window says so in its own words,
// the file ends with the last whole step and still passes --batch, and the
// program's exit status says the recording failed. The disk is full either
// through a file-size limit, which every test may set, or a small tmpfs in a
// mount namespace of its own, where the machine lets the test mount one.
#include "form1.h"
#include "program_run.h"
#include "window_driver.h"

#include "session_recorder.h"

#include "file_size_limit.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// Each step of a played lesson of removals of a block no cache holds is drawn
// at once: the session goes as fast as the player can go.
QByteArray Removals(int count) {
    QByteArray lesson;
    for (int i = 0; i < count; ++i) {
        lesson += "1 evict 5\n";
    }
    return lesson;
}

} // namespace

class RecordingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;
    QTemporaryDir folder;

  private slots:
    void init() { QVERIFY(OpenWindow(form)); }
    void cleanup() { form.reset(); }

    void aStepThatCannotBeWrittenStopsTheRecordingAtTheLastWholeStep() {
        const QString path = folder.filePath(QStringLiteral("limited.mesi"));
        QString error;
        const std::unique_ptr<SessionRecorder> recorder = SessionRecorder::Create(path, error);
        QVERIFY2(recorder != nullptr, qPrintable(error));
        recorder->Attach(*form);
        const QByteArray header = Contents(path);
        const QByteArray firstStep = "1 write 5\nexpect M5 | | |\n";
        {
            // Room for the first step, and for a few bytes of the second.
            const FileSizeLimit limit(static_cast<std::uint64_t>(header.size() + firstStep.size()) +
                                      4);
            QVERIFY(limit.Active());
            QCOMPARE(RunScript(*form, "W B5 T200 P2 R B5 T200"), QString());
        }
        QVERIFY(recorder->Failed());
        QCOMPARE(Contents(path), header + firstStep);

        const auto* box = form->findChild<QMessageBox*>(QStringLiteral("RecordingStoppedBox"));
        QVERIFY(box != nullptr);
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowTitle(), QStringLiteral("Запись сеанса остановлена"));
        QCOMPARE(box->text(), QStringLiteral("Не удаётся дописать шаг в файл %1: файл больше, чем "
                                             "позволено.\n\nЗапись сеанса остановлена. В файле "
                                             "остаются все шаги до этого (шагов: 1), и он "
                                             "по-прежнему проверяется через --batch.")
                                  .arg(path));

        // Later steps are not written, even once there is room again.
        QCOMPARE(RunScript(*form, "P3 R B5 T200"), QString());
        QCOMPARE(Contents(path), header + firstStep);
        QVERIFY(!recorder->Finish());
        QCOMPARE(recorder->Failure(),
                 path + QStringLiteral(": файл больше, чем позволено; запись "
                                       "сеанса остановлена, в файле шагов: 1"));
        const ProgramRun batch = RunProgram({QStringLiteral("--batch"), path});
        QCOMPARE(batch.Status, 0);
    }

    void theProgramsExitStatusSaysTheRecordingFailed_data() {
        QTest::addColumn<bool>("tmpfs"); // else a file-size limit
        QTest::addColumn<int>("room");   // bytes the recording may take
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        const QString limited = QStringLiteral("файл больше, чем позволено");
        const QString full = QStringLiteral("нет места на диске");
        QTest::newRow("a file-size limit during the session") << false << 1000 << 3 << limited;
        QTest::newRow("a file-size limit at the start") << false << 10 << 2 << limited;
        QTest::newRow("a full tmpfs during the session") << true << 4096 << 3 << full;
        QTest::newRow("a full tmpfs at the start") << true << 0 << 2 << full;
    }
    void theProgramsExitStatusSaysTheRecordingFailed() {
        QFETCH(bool, tmpfs);
        QFETCH(int, room);
        QFETCH(int, status);
        QFETCH(QString, reason);
        const QString lesson = folder.filePath(QStringLiteral("removals.mesi"));
        QFile played(lesson);
        QVERIFY(played.open(QIODevice::WriteOnly) && played.write(Removals(300)) > 0);
        played.close();
        const QString kept = folder.filePath(QStringLiteral("kept.mesi"));
        QFile::remove(kept);
        // The window clicks, then closes after 3 s, as a student closes it; the
        // library goes into the program alone, never into the shell's tools.
        const QString preload = QStringLiteral("LD_PRELOAD=" MESI_CLOSE_WINDOW);
        ProgramSetup setup;
        ProgramRun run;
        QString recording;
        if (tmpfs) {
            const QString disk = folder.filePath(QStringLiteral("disk"));
            QVERIFY(QDir().mkpath(disk));
            recording = disk + QStringLiteral("/session.mesi");
            const ProgramRun mount = RunShell(
                QStringLiteral("exec unshare -m mount -t tmpfs -o size=4k tmpfs %1").arg(disk));
            if (mount.Status != 0) {
                QSKIP(qPrintable(QStringLiteral("no tmpfs may be mounted here: ") +
                                 QString::fromUtf8(mount.Err).trimmed()));
            }
            // The recording is copied out before the namespace, and the tmpfs with it, ends.
            run =
                RunShell(QStringLiteral(
                             "exec unshare -m sh -c 'mount -t tmpfs -o size=4k tmpfs %1 || exit 1; "
                             "[ %2 -ne 0 ] || head -c 4096 /dev/zero > %1/filler; "
                             "env %6 \"$0\" --record %3 --play %4 --pace 0; status=$?; "
                             "[ ! -e %3 ] || cp %3 %5; exit $status' \"$0\"")
                             .arg(disk)
                             .arg(room)
                             .arg(recording, lesson, kept, preload));
        } else {
            setup.Environment << preload;
            recording = folder.filePath(QStringLiteral("limited-%1.mesi").arg(room));
            QFile::remove(recording);
            setup.InChild = [room] {
                const rlimit limit{static_cast<rlim_t>(room), static_cast<rlim_t>(room)};
                setrlimit(RLIMIT_FSIZE, &limit);
            };
            run = RunProgram({QStringLiteral("--record"), recording, QStringLiteral("--play"),
                              lesson, QStringLiteral("--pace"), QStringLiteral("0")},
                             {}, setup);
            if (QFile::exists(recording)) {
                QVERIFY(QFile::copy(recording, kept));
            }
        }
        const QString err = QString::fromUtf8(run.Err);
        QCOMPARE(run.Status, status);
        if (status == 2) {
            QCOMPARE(err, recording + QStringLiteral(": не удаётся записать файл: ") + reason +
                              QLatin1Char('\n'));
            QVERIFY2(!QFile::exists(kept), "a recording that never started leaves no file");
            return;
        }
        const QString stopped = recording + QStringLiteral(": ") + reason +
                                QStringLiteral("; запись сеанса остановлена");
        QVERIFY2(err.contains(stopped), qPrintable(err));
        const QByteArray saved = Contents(kept);
        QVERIFY(saved.size() <= room);
        QVERIFY(saved.endsWith("\nexpect | | |\n"));
        QVERIFY(saved.count("1 evict 5\n") < 300);
        const ProgramRun batch = RunProgram({QStringLiteral("--batch"), kept});
        QCOMPARE(batch.Status, 0);
    }
};

QTEST_MAIN(RecordingTest)
#include "recording_test.moc"
