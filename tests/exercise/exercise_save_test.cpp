// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// «Сохранить…» where the answers cannot be written: the reason in Russian,
// from the same table as the batch run's, no file half written, and the
// answers still in the window to save elsewhere.
#include "exercise_driver.h"

#include "file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

class ExerciseSaveTest : public QObject {
    Q_OBJECT

    ExerciseFixture fixture;
    std::unique_ptr<QTemporaryDir> folder; // a new one for each test

  private slots:
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(OpenExercise(fixture));
        Lesson lesson;
        QString error;
        QVERIFY2(
            ReadLessonText(QStringLiteral("1 read 5\nexpect block 5: E - - -\n"), lesson, error),
            qPrintable(error));
        fixture.Window->Start(lesson, QStringLiteral("урок"));
    }
    void cleanup() { fixture = {}; }

    void aFileThatCannotBeWrittenSaysWhyInRussian_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("room"); // bytes a file may take; 0: no limit
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder that is not there")
            << "no-such-folder/answers.mesi" << 0 << QStringLiteral("нет такой папки");
#if !defined(Q_OS_WIN) && !defined(Q_OS_WASM) // a browser's file system keeps no file-size limit
        QTest::newRow("a disk that fills up")
            << "answers.mesi" << 10 << QStringLiteral("файл больше, чем позволено");
#endif
    }
    void aFileThatCannotBeWrittenSaysWhyInRussian() {
        QFETCH(QString, name);
        QFETCH(int, room);
        QFETCH(QString, reason);
        const QString path = folder->filePath(name);
        bool saved = true;
        {
            const FileSizeLimit limit(room > 0 ? static_cast<std::uint64_t>(room) : ~0ULL);
            saved = fixture.Window->SaveTo(path);
        }
        QVERIFY(!saved);
        QCOMPARE(fixture.Window->SaveStatusLabel->text(),
                 QStringLiteral("Не удалось сохранить в %1: %2. Ответы остались в окне.")
                     .arg(path, reason));
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList());
        QVERIFY(fixture.Window->SaveTo(folder->filePath(QStringLiteral("elsewhere.mesi"))));
    }
};

QTEST_MAIN(ExerciseSaveTest)
#include "exercise_save_test.moc"
