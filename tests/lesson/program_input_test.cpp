// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program given what a shell can give it: a file name in Cyrillic or in
// no encoding at all, standard input closed or a folder, a pipe for a file, an
// endless device, a lesson past the bound, a full disk for its output. Each is
// run or refused with its reason in Russian, and nothing crashes.
#include "program_run.h"

#include "lesson_input.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <fstream>

// AddressSanitizer's build, by GCC's word or Clang's.
#if defined(__SANITIZE_ADDRESS__)
#define MESI_SANITIZED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MESI_SANITIZED
#endif
#endif

namespace {

// Two steps, each followed by the caches it must leave: processor 1's write makes block 5 Modified
// there, then processor 2's read leaves both copies Shared.
const QByteArray Walkthrough = "1 write 5\nexpect M5 | | |\n2 read 5\nexpect S5 | S5 | |\n";

// The name is a byte string, so a name that is not valid UTF-8 reaches the file system unchanged.
// A failed open gives false too, because writing to a failed stream leaves it failed.
bool WriteFile(const std::string& name, const QByteArray& text) {
    std::ofstream file(name, std::ios::binary);
    file.write(text.constData(), text.size());
    return static_cast<bool>(file);
}

} // namespace

class ProgramInputTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    std::string notUtf8; // which QTemporaryDir, decoding names as UTF-8, cannot remove

  private slots:
    // A skip here skips every test function of the class, so none of them has to ask again whether
    // programs can run.
    void initTestCase() {
        if (!CanRunPrograms()) {
            QSKIP("no program runs in a browser");
        }
        QVERIFY(folder.isValid());
    }
    // Runs before the folder member is destroyed, so the folder can then be removed whole. The
    // result is ignored: if shellCases_data never ran, there is no such file to remove.
    void cleanupTestCase() { std::remove(notUtf8.c_str()); }

    void aCyrillicNameOnTheCommandLine() {
        const QString path = folder.filePath(QStringLiteral("урок Иванова.mesi"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(Walkthrough) == Walkthrough.size());
        // Closing flushes the buffered bytes, so the program started next reads the whole lesson.
        file.close();
        const ProgramRun batch =
            RunProgram({QStringLiteral("--batch"), path, QStringLiteral("--format=json")});
        QCOMPARE(batch.Status, 0);
        // The JSON opens with the lesson's path, so a name garbled between the command line and
        // the output would fail here.
        QVERIFY2(batch.Out.startsWith("{\"lesson\": \"" + path.toUtf8() + "\""), batch.Out);

        const QString missing = folder.filePath(QStringLiteral("нет такого.mesi"));
        const ProgramRun play = RunProgram({QStringLiteral("--play"), missing});
        QCOMPARE(play.Status, 2);
        QCOMPARE(QString::fromUtf8(play.Err), missing + QStringLiteral(": нет такого файла\n"));
    }

    void shellCases_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err"); // all of standard error
        QTest::addColumn<QString>("out"); // the start of standard output; empty: none at all

        notUtf8 = QFile::encodeName(folder.path()).toStdString() + "/caf\xE9.mesi";
        QVERIFY(WriteFile(notUtf8, Walkthrough));
        const QString shownDir = folder.path();
        QTest::newRow("a name not in UTF-8 opens")
            << "exec \"$0\" --batch \"$(printf '" + shownDir + "/caf\\351.mesi')\" --format=json"
            << QByteArray() << 0 << QString()
            << "{\"lesson\": \"" + shownDir + QStringLiteral("/caf\uFFFD.mesi\"");
        QTest::newRow("a missing name not in UTF-8 shows as best it can")
            << "exec \"$0\" --play \"$(printf '" + shownDir + "/f\\351te.mesi')\"" << QByteArray()
            << 2 << shownDir + QStringLiteral("/f\uFFFDte.mesi: нет такого файла\n") << QString();
        QTest::newRow("standard input closed")
            << "exec \"$0\" --batch - <&-" << QByteArray() << 2
            << QStringLiteral("-: стандартный ввод закрыт\n") << QString();
        QTest::newRow("standard input a folder")
            << "exec \"$0\" --batch - < /" << QByteArray() << 2
            << QStringLiteral("-: это папка, а не файл урока\n") << QString();
        QTest::newRow("a pipe named /dev/stdin")
            << "exec \"$0\" --batch /dev/stdin" << Walkthrough << 0 << QString()
            << QStringLiteral("шаг 1, строка 1: 1 write 5\n");
        QTest::newRow("a pipe from a process substitution of the shell")
            << "exec \"$0\" --batch /dev/fd/3 3<&0" << Walkthrough << 0 << QString()
            << QStringLiteral("шаг 1, строка 1: 1 write 5\n");
#ifndef MESI_SANITIZED // whose runtime needs files of its own, as many as it takes
        // The copy is the fifth file: three streams and the lesson are open.
        // Files a test runner left open are closed first: only 3 and 4 count.
        const QString walkthrough = folder.filePath(QStringLiteral("walkthrough.mesi"));
        QVERIFY(WriteFile(QFile::encodeName(walkthrough).toStdString(), Walkthrough));
        QTest::newRow("too many files open")
            << "exec 3>&- 4>&- && ulimit -n 4 && TMPDIR=/tmp exec \"$0\" --batch " + walkthrough
            << QByteArray() << 2
            << walkthrough + QStringLiteral(": не удаётся создать копию урока во временной папке "
                                            "/tmp: открыто слишком много файлов\n")
            << QString();
#endif
        QTest::newRow("--help to a full disk")
            << "exec \"$0\" --help > /dev/full" << QByteArray() << 2
            << QStringLiteral("mesi-simulator: не удаётся вывести текст: нет места на диске\n")
            << QString();
        QTest::newRow("--version to a full disk")
            << "exec \"$0\" --version > /dev/full" << QByteArray() << 2
            << QStringLiteral("mesi-simulator: не удаётся вывести текст: нет места на диске\n")
            << QString();
    }
    void shellCases() {
#ifdef Q_OS_WIN
        QSKIP("a POSIX shell's streams and names in bytes");
#endif
        QFETCH(QString, script);
        QFETCH(QByteArray, input);
        QFETCH(int, status);
        QFETCH(QString, err);
        QFETCH(QString, out);
        const ProgramRun run = RunShell(script, input);
        QCOMPARE(QString::fromUtf8(run.Err), err);
        QCOMPARE(run.Status, status);
        const QString shownOut = QString::fromUtf8(run.Out);
        QVERIFY2(out.isEmpty() ? shownOut.isEmpty() : shownOut.startsWith(out),
                 qPrintable(shownOut));
    }

    // The windows' lessons come through the batch run's reader: the same bound
    // and messages, and a device without end is refused, not read until memory runs out.
    void windowLessonsAreBounded_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("err");
        const QString huge = folder.filePath(QStringLiteral("huge.mesi"));
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64{65} << 20));
        file.close();
        const QString tooLarge =
            huge + ": файл урока занимает 65,0 МиБ, больше допустимых 64 МиБ\n";
        QTest::newRow("--play past the bound") << QStringList{"--play", huge} << tooLarge;
        QTest::newRow("--exercise past the bound") << QStringList{"--exercise", huge} << tooLarge;
        QTest::newRow("--batch past the bound") << QStringList{"--batch", huge} << tooLarge;
        // Within the file's bound, past the most a window holds.
        const QString steps = folder.filePath(QStringLiteral("steps.mesi"));
        QFile many(steps);
        QVERIFY(many.open(QIODevice::WriteOnly) &&
                many.write(QByteArray("1 evict 5\n").repeated(MaxHeldItems + 1)) > 0);
        many.close();
        const QString tooMany = steps + QStringLiteral(": шагов и ожиданий в уроке 200001, а окно "
                                                       "показывает урок не длиннее 200000: такой "
                                                       "урок выполняют --batch и --compare\n");
        QTest::newRow("--play past the window's bound") << QStringList{"--play", steps} << tooMany;
        QTest::newRow("--exercise past the window's bound")
            << QStringList{"--exercise", steps} << tooMany;
        QTest::newRow("--diagram past the window's bound")
            << QStringList{"--diagram", steps} << tooMany;
#ifndef Q_OS_WIN
        QTest::newRow("--play /dev/zero") << QStringList{"--play", "/dev/zero"}
                                          << "/dev/zero:1:1: ожидался текст, найден нулевой байт\n";
        const QString loop = folder.filePath(QStringLiteral("loop.mesi"));
        QVERIFY(QFile::link(loop, loop));
        QTest::newRow("--play a symlink loop")
            << QStringList{"--play", loop}
            << loop + QStringLiteral(": символические ссылки в пути замкнуты в петлю\n");
#endif
        QTest::newRow("--record to a folder")
            << QStringList{"--record", folder.path()}
            << folder.path() + QStringLiteral(": не удаётся создать файл: это папка, а не файл\n");
    }
    void windowLessonsAreBounded() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, err);
        const ProgramRun run = RunProgram(arguments);
        QCOMPARE(QString::fromUtf8(run.Err), err);
        QCOMPARE(run.Status, 2);
        QCOMPARE(run.Out, QByteArray());
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included below,
// after the class.
QTEST_MAIN(ProgramInputTest)
#include "program_input_test.moc"
