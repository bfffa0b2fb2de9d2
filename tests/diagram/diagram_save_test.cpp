// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// «Сохранить рисунок…»: the format by the name's ending, in any case; a name
// without one takes the dialog's format before replacing is asked; and a disk
// that fills up keeps the old picture whole, the window saying why in Russian.
#include "diagram_window.h"
#include "window_driver.h"

#include "form1.h"

#include "busy_countdown.h"
#include "cache_notation.h"
#include "file_size_limit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#ifndef Q_OS_WIN
#include <sys/statvfs.h>
#endif

#include <memory>

namespace {

// Saves pictures from a real diagram window and checks four things against each other: the
// returned flag, the files in the folder, their bytes and the status message. Before each test
// init() opens the main window and the diagram on it and plays two steps, so there are two
// different pictures to save. Some tests give a typed name and a dialog filter to SavePictureAs,
// which may ask a question; the full-disk test calls SavePicture with a finished path. The helpers
// below recognise whole pictures, answer the question box and make a disk small enough to fill.
const QString PngFilter = QStringLiteral("Рисунок PNG (*.png)");
const QString SvgFilter = QStringLiteral("Рисунок SVG (*.svg)");

// A file that cannot be opened gives the same empty bytes as an empty one, so a test that compares
// two results must first know that one of them is not empty.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the bytes are: "png", "svg", or "" for neither.
QString KindOf(const QByteArray& bytes) {
    // Both the start and the end are checked, so a picture cut short while being written counts as
    // neither kind.
    if (bytes.startsWith("\x89PNG\r\n") && bytes.endsWith(QByteArray("IEND\xAE\x42\x60\x82"))) {
        return QStringLiteral("png");
    }
    // White space after the closing tag is allowed; a missing closing tag is not.
    if (bytes.contains("<svg") && bytes.trimmed().endsWith("</svg>")) {
        return QStringLiteral("svg");
    }
    return {};
}

// Answers the next question box with `button`, once it is open.
void AnswerNextQuestion(QMessageBox::StandardButton button) {
    // This must be called before the code that opens the box, since that code does not return
    // until the box is closed. The timer fires in the box's own event loop and presses the button
    // from there. If no message box is active at that moment, nothing is pressed.
    QTimer::singleShot(0, [button] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->button(button)->click();
        }
    });
}

// A small tmpfs of its own, mounted while it lives; where the machine lets
// no test mount one (no root), Mounted() is false and Failure() says why.
class SmallDisk {
  public:
    explicit SmallDisk(const QString& path) : path(path) {
        QProcess mount;
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=1m"), QStringLiteral("tmpfs"), path});
        // The exit code means something only for a process that started, ended in time and did not
        // crash, so all three are required before the disk counts as mounted.
        mounted = mount.waitForFinished() && mount.exitStatus() == QProcess::NormalExit &&
                  mount.exitCode() == 0;
        // mount's own first line, or why it did not run.
        failure =
            QString::fromLocal8Bit(mount.readAllStandardError()).section(QLatin1Char('\n'), 0, 0);
        // A program that never started has written nothing to its error output, so the reason
        // comes from QProcess. The text is of use only when Mounted() is false; after a successful
        // mount it says nothing.
        if (failure.isEmpty()) {
            failure = mount.errorString();
        }
    }
    // Only a mount made here is undone. The object is local to its test, so the disk goes before
    // the temporary folder around it is deleted.
    ~SmallDisk() {
        if (mounted) {
            QProcess::execute(QStringLiteral("umount"), {path});
        }
    }
    // A copy would unmount the same path a second time.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted; }
    QString Failure() const { return failure; }

    // Fills the disk until `room` bytes (whole pages) are left free.
    bool LeaveRoom(qint64 room) const {
#ifndef Q_OS_WIN
        struct statvfs disk = {};
        if (statvfs(QFile::encodeName(path).constData(), &disk) != 0) {
            return false;
        }
        // Blocks available to ordinary users times the block size gives bytes. With 1048576 free
        // and a room of 8192, the filler takes 1040384.
        const qint64 free = static_cast<qint64>(disk.f_bavail) * disk.f_frsize;
        QFile filler(path + QStringLiteral("/filler"));
        // Having less free than asked for is a failure, and it also keeps the filler's size from
        // going negative. The flush is part of the test because a buffered write can report
        // success before the disk has refused it.
        return free >= room && filler.open(QIODevice::WriteOnly) &&
               filler.write(QByteArray(free - room, 'x')) == free - room && filler.flush();
#else
        static_cast<void>(room);
        return false;
#endif
    }

  private:
    QString path;
    bool mounted = false;
    QString failure;
};

} // namespace

class DiagramSaveTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;
    std::unique_ptr<DiagramWindow> window;
    std::unique_ptr<QTemporaryDir> folder; // a new one for each test

    // The message is read from the label's tooltip, not its text, and the tests compare it whole,
    // path included.
    QString Saved() const {
        return window->findChild<QLabel*>(QStringLiteral("SaveStatusLabel"))->toolTip();
    }

  private slots:
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        // The main window comes first because the diagram window is built on it.
        QVERIFY(OpenWindow(form));
        window = std::make_unique<DiagramWindow>(*form);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // A read by processor 1 and then a write by processor 2 to the same block give steps whose
        // pictures differ, which the full-disk test needs to tell the old file from a new one.
        for (const char* script : {"R B5", "P2 W B5"}) {
            QCOMPARE(RunScript(*form, script), QString());
            // Each step is ticked to its end before the next script; the limit of 400 keeps a main
            // window that never becomes idle from hanging the test.
            for (int tick = 0; tick < 400 && BusyTicks != 0; ++tick) {
                form->Timer1Timer();
            }
            QCoreApplication::processEvents();
        }
        QCOMPARE(window->Current(), std::size_t{2});
    }
    void cleanup() {
        // The diagram window refers to the main window, so it is destroyed first, and the model is
        // reset when neither is left.
        window.reset();
        form.reset();
        ResetModel();
    }

    void theFormatGoesByTheNamesEnding_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("written"); // the file's name; empty: none
        QTest::addColumn<QString>("kind");    // png or svg
        QTest::addColumn<QString>("refusal"); // the reason after «рисунок не сохранён: »
        QTest::newRow("png") << "step.png" << PngFilter << "step.png"
                             << "png"
                             << "";
        // The ending typed wins over the format chosen in the dialog, and the name keeps its
        // capitals on disk.
        QTest::newRow("png in capitals") << "step.PNG" << SvgFilter << "step.PNG"
                                         << "png"
                                         << "";
        QTest::newRow("no ending: the dialog's format") << "step" << PngFilter << "step.png"
                                                        << "png"
                                                        << "";
        // A final dot counts as no ending and is not doubled: "y." becomes y.png, not y..png.
        QTest::newRow("a dot with no ending") << "y." << PngFilter << "y.png"
                                              << "png"
                                              << "";
#ifdef MESI_DIAGRAM_SVG
        QTest::newRow("svg") << "step.svg" << PngFilter << "step.svg"
                             << "svg"
                             << "";
        QTest::newRow("svg in capitals") << "step.SVG" << PngFilter << "step.SVG"
                                         << "svg"
                                         << "";
        QTest::newRow("no ending: svg chosen") << "step" << SvgFilter << "step.svg"
                                               << "svg"
                                               << "";
        const QString formats = QStringLiteral("PNG (.png) или SVG (.svg)");
#else
        QTest::newRow("svg in a build without Qt SVG") << "step.svg" << PngFilter << ""
                                                       << ""
                                                       << "эта сборка сохраняет только PNG";
        const QString formats = QStringLiteral("PNG (.png)");
#endif
        // An unknown ending is refused and not replaced by the dialog's format, so no x.jpg.png
        // may appear.
        QTest::newRow("jpg") << "x.jpg" << PngFilter << ""
                             << ""
                             << "формат «jpg» не поддерживается: рисунок сохраняется как " +
                                    formats;
    }
    void theFormatGoesByTheNamesEnding() {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        const bool saved = window->SavePictureAs(folder->filePath(typed), filter);
        // An empty name in the "written" column means that the save must fail.
        QCOMPARE(saved, !written.isEmpty());
        const QStringList files = QDir(folder->path()).entryList(QDir::Files);
        if (written.isEmpty()) {
            QCOMPARE(files, QStringList());
            // A refusal names the path as it was typed, while the success message below names the
            // path as written, with any ending that was added.
            QCOMPARE(Saved(), QDir::toNativeSeparators(folder->filePath(typed)) +
                                  QStringLiteral(": рисунок не сохранён: ") + refusal);
            return;
        }
        QCOMPARE(files, QStringList{written});
        QCOMPARE(KindOf(Contents(folder->filePath(written))), kind);
        QCOMPARE(Saved(), QStringLiteral("Рисунок сохранён: ") +
                              QDir::toNativeSeparators(folder->filePath(written)));
    }

    // The ending is added before the question, so that "x" asks about x.png.
    void replacingIsAskedOfTheNameWritten_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("kept") << int{QMessageBox::No};
        QTest::newRow("replaced") << int{QMessageBox::Yes};
    }
    void replacingIsAskedOfTheNameWritten() {
        QFETCH(int, answer);
        const QString existing = folder->filePath(QStringLiteral("x.png"));
        QFile old(existing);
        // The old text is no picture, so bytes recognised as PNG afterwards can only come from the
        // replacement.
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("the old picture") > 0);
        old.close();
        // Queued before the save, which waits inside the question box for its answer.
        AnswerNextQuestion(QMessageBox::StandardButton(answer));
        const bool saved = window->SavePictureAs(folder->filePath(QStringLiteral("x")), PngFilter);
        QCOMPARE(saved, answer == QMessageBox::Yes);
        // Holds for both answers: no file named plain "x" may appear beside x.png.
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList{"x.png"});
        if (answer == QMessageBox::Yes) {
            QCOMPARE(KindOf(Contents(existing)), QStringLiteral("png"));
        } else {
            QCOMPARE(Contents(existing), QByteArray("the old picture"));
            QCOMPARE(Saved(), QStringLiteral("Рисунок не сохранён: файл x.png оставлен как был."));
        }
    }

    // Room for all but the picture's last bytes: the write that fails is the
    // last one, which a buffered file made only at its commit, unseen.
    void aFullDiskKeepsTheOldPicture_data() {
        QTest::addColumn<bool>("tmpfs"); // else a file-size limit
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        const QString limited = QStringLiteral("файл больше, чем позволено");
        const QString full = QStringLiteral("нет места на диске");
        QTest::newRow("png, a file-size limit") << false << "step.png" << limited;
        QTest::newRow("png, a full tmpfs") << true << "step.png" << full;
#ifdef MESI_DIAGRAM_SVG
        QTest::newRow("svg, a file-size limit") << false << "step.svg" << limited;
        QTest::newRow("svg, a full tmpfs") << true << "step.svg" << full;
#endif
    }
    void aFullDiskKeepsTheOldPicture() {
#if defined(Q_OS_WIN) || defined(Q_OS_WASM)
        QSKIP("no file-size limit and no tmpfs here");
#endif
        QFETCH(bool, tmpfs);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // The picture's size, written where there is room.
        QVERIFY(window->SavePicture(folder->filePath(name)));
        const qint64 size = QFileInfo(folder->filePath(name)).size();
        // Ensures at least two whole pages, so that the room rounded down to pages further on is
        // not nothing.
        QVERIFY(size > 8192);

        const QString diskPath = folder->filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(diskPath));
        const SmallDisk disk(diskPath);
        QVERIFY(QDir().mkpath(folder->filePath(QStringLiteral("kept"))));
        QString path = folder->filePath(QStringLiteral("kept/") + name);
        if (tmpfs) {
            // Only the tmpfs rows need the mount. The rows with a file-size limit go on without
            // it, in the folder "kept".
            if (!disk.Mounted()) {
                QSKIP(
                    qPrintable(QStringLiteral("no tmpfs may be mounted here: ") + disk.Failure()));
            }
            path = diskPath + QLatin1Char('/') + name;
        }
        // The old picture: another step's, good and whole.
        window->GoTo(1);
        // Saved before the disk is filled or the limit set, so this write has all the room it
        // needs.
        QVERIFY(window->SavePicture(path));
        const QByteArray old = Contents(path);
        // Without this check a file that could not be read would give empty bytes, and the
        // comparison after the failed save could pass on two empty results.
        QVERIFY(!KindOf(old).isEmpty());
        // Back to step 2, the picture whose size was measured above.
        window->GoTo(2);

        bool saved = true;
        if (tmpfs) {
            // Room is left in whole pages of 4096 bytes. A picture of 50000 bytes gets 12 pages,
            // 49152 bytes, and lacks the last 848. The old picture is already on the disk and is
            // not counted as free.
            QVERIFY(disk.LeaveRoom(size / 4096 * 4096));
            saved = window->SavePicture(path);
        } else {
            // Ten bytes short of the picture: one of 50000 bytes meets a limit of 49990. The limit
            // object lives only in this block and is gone before the checks below read the file.
            const FileSizeLimit limit(static_cast<std::uint64_t>(size - 10));
            QVERIFY(limit.Active());
            saved = window->SavePicture(path);
        }
        QVERIFY(!saved);
        QCOMPARE(Contents(path), old);
        QCOMPARE(Saved(), QDir::toNativeSeparators(path) +
                              QStringLiteral(": рисунок не сохранён: ") + reason);
        // Nothing left beside it.
        QStringList files = QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden);
        files.removeOne(QStringLiteral("filler"));
        QCOMPARE(files, QStringList{name});
    }
};

QTEST_MAIN(DiagramSaveTest)
#include "diagram_save_test.moc"
