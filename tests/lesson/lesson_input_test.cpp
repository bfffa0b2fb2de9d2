// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a lesson from wherever it comes, as an unlucky user or an attacker
// would give it: a file that changes between the passes, a pipe, a FIFO, a
// lesson past the bound, a name the system refuses or spells in another
// encoding, a report that cannot be written. The batch run and the windows'
// reader refuse alike, in Russian, and exit 2 prints nothing on standard output.
#include "batch_capture.h"
#include "file_size_limit.h"
#include "row_name.h"

#include "file_name.h"
#include "lesson_input.h"
#include "system_errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <thread>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using row_printing::PrintTo;

// Two steps and two expects that hold under MESI: the write leaves M in the first cache, and the
// second processor's read turns both copies into S. A full run therefore ends with 2 of 2. It
// stands above the tables that use it, since objects at this level are initialised in the order
// they are written.
const std::string Walkthrough = "1 write 5\nexpect M5 | | |\n2 read 5\nexpect S5 | S5 | |\n";

// The text handed out in pieces of one size, as a pipe may hand it out; a
// failure after `failAfter` bytes, as a disk may fail.
class Pieces final : public LessonBytes {
  public:
    // The text is viewed and not copied, so it must outlive the source. The default failAfter
    // means that the source does not fail.
    Pieces(std::string_view text, std::size_t piece, std::size_t failAfter = std::string::npos)
        : rest(text), piece(piece), left(failAfter) {}

    // Returns 0 both at the end of the text and at the failure; Failed() tells the two apart
    // afterwards.
    std::size_t Read(char* into, std::size_t room) override {
        if (left == 0) {
            // Running out exactly at the end of the text is a plain end; it counts as a failure
            // only if bytes were still to come.
            failed = !rest.empty();
            return 0;
        }
        // The smallest of the four bounds wins. With 18 bytes of text, pieces of 4 and a failure
        // after 12, three calls give 4 bytes each and the fourth finds left at 0 and fails.
        const std::size_t size = std::min({room, piece, rest.size(), left});
        rest.copy(into, size);
        rest.remove_prefix(size);
        // npos stands for no bound and must stay as it is; counted down, it would turn into an
        // ordinary bound.
        left -= left == std::string::npos ? 0 : size;
        return size;
    }
    bool Failed() const override { return failed; }
    // EIO is the system's code for an input or output error, so the reason is worded as for a real
    // failing disk.
    std::string Reason() const override { return SystemErrorReason(EIO, FileUse::Read); }

  private:
    std::string_view rest;
    std::size_t piece;
    std::size_t left;
    bool failed = false;
};

// What a stream gave before it stopped, and what stopped it.
struct StreamedItems {
    std::vector<std::uint32_t> Lines; // of the items read
    StreamRead End;
};

// Drains the source through a LessonStream, keeping just the line number of each item. The text of
// an error is dropped, as the tests that use this look only at the kind of end.
StreamedItems Stream(LessonBytes& source) {
    LessonStream stream(source);
    StreamedItems read{};
    LessonItem item{};
    LessonError error{};
    // The assignment inside the condition keeps the last answer, so End holds whatever it was that
    // was not an item.
    while ((read.End = stream.Next(item, error)) == StreamRead::Item) {
        read.Lines.push_back(item.Line);
    }
    return read;
}

TEST(LessonStream, ReadsTheLastLineWithoutALineEndInPiecesOfAnySize) {
    // One byte at a time parts CR from LF and cuts every word; seven bytes cut in the middle of
    // lines; 65536 hand over the whole text at once. The result must not depend on where the cuts
    // fall.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 16}) {
        Pieces source("1 read 5\r\n\nexpect E5 | | |", piece);
        const StreamedItems read = Stream(source);
        EXPECT_EQ(read.End, StreamRead::End) << piece;
        EXPECT_EQ(read.Lines, (std::vector<std::uint32_t>{1, 3})) << piece;
    }
}

TEST(LessonStream, AFailingSourceEndsInAReadErrorWithoutItsCutLine) {
    // The first line takes 9 bytes, so 12 bytes end after «2 r».
    Pieces source("1 read 5\n2 read 5\n", 4, 12); // fails within line 2
    const StreamedItems read = Stream(source);
    EXPECT_EQ(read.End, StreamRead::ReadError);
    // Only the first line comes out. Treating the failure as an ordinary end would have passed the
    // cut «2 r» on as a last line and blamed the lesson for a fault of the disk.
    EXPECT_EQ(read.Lines, std::vector<std::uint32_t>{1});
}

// Going byte by byte is enough: in UTF-8 the bytes of Cyrillic letters are 0x80 or higher and
// cannot be taken for Latin ones. A Latin letter would betray a reason left in the system's own
// English.
bool HasLatinLetter(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

TEST(SystemErrors, EveryReasonIsInRussianAndAnUnknownOneIsNamedByItsNumber) {
    for (const SystemError& error : SystemErrors()) {
        // The wording may depend on what was being done to the file, so every code is asked for
        // under the three uses.
        for (const FileUse use : {FileUse::Read, FileUse::Write, FileUse::Reach}) {
            const std::string reason = SystemErrorReason(error.Code, use);
            EXPECT_FALSE(reason.empty()) << error.Code;
            EXPECT_FALSE(HasLatinLetter(reason)) << reason;
        }
    }
    // One code, three wordings: EACCES means a different missing right when reading, when writing
    // and when reaching the file through its folder.
    EXPECT_EQ(SystemErrorReason(EACCES, FileUse::Read), "нет прав на чтение");
    EXPECT_EQ(SystemErrorReason(EACCES, FileUse::Write), "нет прав на запись");
    EXPECT_EQ(SystemErrorReason(EACCES, FileUse::Reach), "нет прав на вход в папку с файлом");
    EXPECT_EQ(SystemErrorReason(EEXIST, FileUse::Reach), "файл уже есть");
    // A number that the table does not hold must still yield a Russian reason, with the number
    // kept so that it can be looked up.
    EXPECT_EQ(SystemErrorReason(123456, FileUse::Read), "системная ошибка 123456");
}

// Each error is worded once, under its own number: one entered under another's
// (EMFILE as ENFILE) would leave its own named by number alone.
TEST(SystemErrors, EachErrorIsWordedOnce) {
    const std::span<const SystemError> errors = SystemErrors();
    // Each entry is compared with those after it, so every pair is met once and an entry is not
    // counted against itself. For the last one the range is empty and the count 0.
    for (auto error = errors.begin(); error != errors.end(); ++error) {
        EXPECT_EQ(
            std::count_if(error + 1, errors.end(),
                          [&](const SystemError& other) { return other.Code == error->Code; }),
            0)
            << error->Code << " " << error->Reading;
    }
    // These two are easily confused: EMFILE is the limit of one process, ENFILE that of the whole
    // system.
    EXPECT_EQ(SystemErrorReason(EMFILE, FileUse::Write), "открыто слишком много файлов");
    EXPECT_EQ(SystemErrorReason(ENFILE, FileUse::Read), "в системе открыто слишком много файлов");
    EXPECT_EQ(SystemErrorReason(ENOSPC, FileUse::Write), "нет места на диске");
}

// The stream is a temporary and closes at the end of the statement, so the new text is in the file
// before the caller goes on.
void Overwrite(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

struct ChangeCase {
    const char* Name;
    std::string After; // what the file holds once checked
};

// Each change would show if the run read the file again. The garbage would be refused, the single
// step would leave nothing to check, and the appended lines hold an expect of empty caches that
// misses right after a write. The 20000 blank lines put that expect far behind the text that was
// checked.
const ChangeCase ChangeCases[] = {
    {"garbage on line 3", "1 write 5\nexpect M5 | | |\n\x01\x02 garbage\n"},
    {"cut to one line, its expects gone", "1 write 5\n"},
    {"lines appended", Walkthrough + std::string(20000, '\n') + "3 write 5\nexpect | | |\n"},
};

class ChangedLesson : public testing::TestWithParam<ChangeCase> {};

// What runs is what was checked, byte for byte, in either format.
TEST_P(ChangedLesson, RunsAsCheckedBeforeItChanged) {
    for (const BatchFormat format : {BatchFormat::Text, BatchFormat::Json}) {
        // Written anew for each format, because the turn before left the changed text in the file.
        const std::string path = WriteLesson("changed.mesi", Walkthrough);
        // The measure for the second run. It uses the same path, so any place where the output
        // names the lesson cannot make the two differ.
        const BatchResult unchanged = RunLesson(path, format);
        // The function passed last is called once the lesson has been checked and before it runs,
        // which is the moment when a changed file could slip in.
        const BatchResult changed =
            RunLesson(path, format, [&] { Overwrite(path, GetParam().After); });
        EXPECT_EQ(changed.Status, unchanged.Status);
        EXPECT_EQ(changed.Out, unchanged.Out);
        EXPECT_EQ(changed.Err, unchanged.Err);
        // Makes sure that the two equal outputs are complete: the text report ends in «2 из 2»,
        // the JSON in its closing brace.
        EXPECT_EQ(LastLine(changed.Out).back(), format == BatchFormat::Json ? '}' : '2');
    }
}

INSTANTIATE_TEST_SUITE_P(Lessons, ChangedLesson, testing::ValuesIn(ChangeCases), RowName());

TEST(LessonInput, ALessonFileOverTheBoundIsRefusedAtOnceWithItsSize) {
    const std::string path = WriteLesson("huge.mesi", "");
    // One byte over the bound is the smallest size to be refused. Growing the file this way avoids
    // writing 64 MiB.
    std::filesystem::resize_file(path, MaxLessonBytes + 1); // sparse: takes no room
    // The size is rounded up: 64 MiB and one byte show as 64,1, where plain rounding would claim
    // 64,0 MiB and contradict the refusal.
    const std::string message = path + ": файл урока занимает 64,1 МиБ, больше допустимых 64 МиБ";
    const BatchResult run = RunLesson(path);
    EXPECT_EQ(run.Status, BatchRefused);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, message + "\n");
    Lesson lesson;
    std::string said;
    // The windows' reader hands back the same words without the line end that the batch run prints
    // after them.
    EXPECT_FALSE(ReadLessonFile(path, lesson, said));
    EXPECT_EQ(said, message);
    std::filesystem::remove(path);
}

TEST(LessonInput, TheWindowsReadWhatTheBatchRunReads) {
    Lesson lesson;
    std::string message;
    ASSERT_TRUE(ReadLessonFile(WriteLesson("read.mesi", Walkthrough), lesson, message)) << message;
    ASSERT_EQ(lesson.Items.size(), 4U);
    EXPECT_EQ(lesson.Items[3].Line, 4U);
    // Faulty in its last line, which has no line end: clear takes no block number.
    const std::string bad = WriteLesson("bad.mesi", "1 read 5\n2 clear 5");
    EXPECT_FALSE(ReadLessonFile(bad, lesson, message));
    EXPECT_EQ(message + "\n", RunLesson(bad).Err);
}

// A window holds a lesson of up to MaxHeldItems steps and expects; a longer
// one is refused with their number, and the batch run still takes it.
TEST(LessonInput, TheWindowsHoldALessonUpToTheirBound) {
    std::string text = "1 write 5\n";
    // Starts at 1 because the write above is already one item, so the text ends up with exactly
    // MaxHeldItems of them.
    for (std::uint64_t i = 1; i < MaxHeldItems; ++i) {
        text += "expect M5 | | |\n";
    }
    Lesson lesson;
    std::string message;
    const std::string longest = WriteLesson("longest.mesi", text);
    ASSERT_TRUE(ReadLessonFile(longest, lesson, message)) << message;
    EXPECT_EQ(lesson.Items.size(), MaxHeldItems);

    // One step more, 200001 items against a bound of 200000. The added read has no expect after
    // it, so the batch run below still holds.
    const std::string longer = WriteLesson("longer.mesi", text + "2 read 5\n");
    EXPECT_FALSE(ReadLessonFile(longer, lesson, message));
    EXPECT_EQ(message, longer + ": шагов и ожиданий в уроке 200001, а окно показывает урок не "
                                "длиннее 200000: такой урок выполняют --batch и --compare");
    // The object still held the longest lesson from the call before; a refusal must leave it
    // empty, not with old or partial items.
    EXPECT_TRUE(lesson.Items.empty());
    EXPECT_EQ(RunLesson(longer).Status, BatchHeld);
    std::filesystem::remove(longest);
    std::filesystem::remove(longer);
}

#ifdef _WIN32

// A single skipped test keeps the reason visible in the results on this platform.
TEST(LessonInput, SourcesThatAreNoFile) {
    GTEST_SKIP() << "pipes, FIFOs, /dev/full and names in bytes are the POSIX systems' own";
}

#else

struct PipedResult {
    BatchResult Run;
    // Set by the writing thread and read only after it has been joined.
    std::string Written; // how far the writer got: "all", or where it stopped
};

// The batch run of a pipe's reading end ("/dev/fd/N"), written meanwhile by a thread.
PipedResult RunPiped(const std::string& text) {
    // pipe() puts the reading end first and the writing end second.
    int ends[2];
    if (pipe(ends) != 0) {
        return {{-1, "", "no pipe"}, ""};
    }
    // Writing to a pipe whose reader has gone raises SIGPIPE, which would end the whole test
    // program. Ignored, it lets write() return an error instead.
    std::signal(SIGPIPE, SIG_IGN); // the run may stop reading first
    std::string written = "all";
    // A pipe holds a limited amount, so a long text blocks its writer until someone reads. Written
    // from the thread that also runs the lesson, it would wait for itself.
    std::thread writer([&] {
        for (std::string_view rest = text; !rest.empty();) {
            // write() may take fewer bytes than it is given, so the view moves on by what was
            // accepted.
            const ssize_t put = write(ends[1], rest.data(), rest.size());
            if (put <= 0) {
                written = "stopped";
                break;
            }
            rest.remove_prefix(static_cast<std::size_t>(put));
        }
        // Closing the writing end is what gives the reader its end of file; left open, the run
        // would wait for more.
        close(ends[1]);
    });
    const BatchResult run = RunLesson("/dev/fd/" + std::to_string(ends[0]));
    // Closed before the join on purpose. If the run stopped early, the writer may be blocked on a
    // full pipe, and only the loss of the last reader makes its write() fail. Joined first, it
    // could wait forever.
    close(ends[0]);
    writer.join();
    return {run, written};
}

TEST(LessonInput, APipeRunsAsAFileDoes) {
    // The last expect demands empty caches while two of them still hold S5, so it misses. A failed
    // run shows more of the report than one that holds.
    const PipedResult piped = RunPiped(Walkthrough + "expect | | |\n");
    const BatchResult file = RunLesson(WriteLesson("piped.mesi", Walkthrough + "expect | | |\n"));
    EXPECT_EQ(piped.Run.Status, BatchFailed);
    EXPECT_EQ(piped.Run.Err, "");
    // The two lessons have different paths, so the reports are compared at their first 40 bytes
    // and their last lines and not as a whole.
    EXPECT_EQ(piped.Run.Out.substr(0, 40), file.Out.substr(0, 40));
    EXPECT_EQ(LastLine(piped.Run.Out), LastLine(file.Out));
}

TEST(LessonInput, AFaultAtAPipesEndPrintsNothingOnStandardOutput) {
    const PipedResult piped = RunPiped(Walkthrough + Walkthrough + "2 read 13\n");
    EXPECT_EQ(piped.Run.Status, BatchRefused);
    EXPECT_EQ(piped.Run.Out, "");
    EXPECT_NE(piped.Run.Err.find(":9:8: ожидался номер блока от 1 до 12"), std::string::npos)
        << piped.Run.Err;
}

TEST(LessonInput, AnEndlessPipeIsRefusedAtTheBound) {
    std::string endless;
    // Adds lines of 9 bytes until the text is longer than the bound. The overrun is at most 9
    // bytes, so the refusal must come at the bound itself.
    for (std::uint64_t size = 0; size <= MaxLessonBytes; size += 9) {
        endless += "1 read 5\n";
    }
    const PipedResult piped = RunPiped(endless);
    EXPECT_EQ(piped.Run.Status, BatchRefused);
    EXPECT_EQ(piped.Run.Out, "");
    // The path before the first colon holds a descriptor number that changes from run to run, so
    // it is cut off. Unlike the message for a file, this one gives no size, as a pipe does not
    // tell its length beforehand.
    EXPECT_EQ(piped.Run.Err.substr(piped.Run.Err.find(": ")), ": урок длиннее допустимых 64 МиБ\n");
}

TEST(LessonInput, AFifoRunsOnceItsWriterComes) {
    const std::string path = testing::TempDir() + "lesson-input-fifo";
    // A FIFO left by an interrupted run would make mkfifo fail with EEXIST.
    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << errno;
    // Opening a FIFO to write waits for a reader, and opening it to read waits for a writer, so
    // the two sides need two threads.
    std::thread writer([&] { std::ofstream(path, std::ios::binary) << Walkthrough; });
    const BatchResult run = RunLesson(path);
    writer.join();
    std::filesystem::remove(path);
    EXPECT_EQ(run.Status, BatchHeld) << run.Err;
    EXPECT_EQ(LastLine(run.Out), "верных шагов: 2 из 2");
}

TEST(LessonInput, AReportThatCannotBeWrittenFailsTheRun) {
    // Opening /dev/full succeeds and writing to it fails with ENOSPC, so the fault shows only when
    // the report is put out, perhaps as late as the flush.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    const Captured err;
    const int status = RunBatch(WriteLesson("full.mesi", Walkthrough), {}, full, err.File());
    std::fclose(full);
    // The lesson itself is good; the run must still not report success when its report was lost.
    EXPECT_NE(status, BatchHeld);
    EXPECT_EQ(err.Text(), "не удаётся записать отчёт: нет места на диске\n");
}

TEST(LessonInput, NoRoomForThePrivateCopyRunsNothing) {
    const std::string path = WriteLesson("copied.mesi", Walkthrough);
    const std::string folder = testing::TempDir() + "no-such-temporary-folder";
    const char* before = std::getenv("TMPDIR");
    // Copied, since setenv() may invalidate the pointer that getenv() returned.
    const std::string kept = before != nullptr ? before : "";
    setenv("TMPDIR", folder.c_str(), 1);
    const BatchResult run = RunLesson(path);
    // Put back before anything else needs a temporary folder. A variable that was not set is
    // removed again, not left as an empty value.
    before != nullptr ? setenv("TMPDIR", kept.c_str(), 1) : unsetenv("TMPDIR");
    EXPECT_EQ(run.Status, BatchRefused);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, path + ": не удаётся создать копию урока во временной папке " + folder +
                           ": нет такой папки\n");

    std::string longer;
    // One Walkthrough takes 54 bytes, so 200 of them take 10800, well over the limit of 4096 set
    // below.
    for (int i = 0; i < 200; ++i) {
        longer += Walkthrough;
    }
    // Written before the limit is in force, which would otherwise cut the lesson itself short.
    const std::string longPath = WriteLesson("long.mesi", longer);
    BatchResult full{};
    {
        // Lives in a block of its own, so that the limit covers the run alone and not the checks
        // after it.
        const FileSizeLimit limit(4096); // the copy fills up, the short messages do not
        ASSERT_TRUE(limit.Active());
        full = RunLesson(longPath);
    }
    EXPECT_EQ(full.Status, BatchRefused);
    EXPECT_EQ(full.Out, "");
    EXPECT_EQ(full.Err, longPath + ": не удаётся сохранить копию урока во временной папке " +
                            LessonFile::TemporaryFolder() + ": файл больше, чем позволено\n");
}

struct OpenCase {
    const char* Name;
    // A name that begins with a slash is used as it stands, and an empty one calls for a name of
    // 300 letters.
    const char* Made;   // the name under the test's folder
    // Empty for the device, which opens without trouble: it is refused for its content, with a
    // line and a column.
    const char* Reason; // after "PATH: "
    // False for the two rows that rest on permissions, which do not hold root back.
    bool AsRoot;        // root is refused too
};

// The reasons tell apart what is wrong with the file from what is wrong on the way to it:
// «lesson.mesi/x.mesi» fails because a part of its path is a file, «shut/x.mesi» because its
// folder may not be entered. /dev/zero gives zero bytes without end, and the run must stop at the
// first of them.
const OpenCase OpenCases[] = {
    {"a missing file", "missing.mesi", "нет такого файла", true},
    {"a folder", "folder", "это папка, а не файл урока", true},
    {"a symlink loop", "loop.mesi", "символические ссылки в пути замкнуты в петлю", true},
    {"a file as a folder", "lesson.mesi/x.mesi", "часть пути — файл, а не папка", true},
    {"a name too long", "", "слишком длинное имя файла", true},
    {"a file that may not be read", "locked.mesi", "нет прав на чтение", false},
    {"a folder that may not be entered", "shut/x.mesi", "нет прав на вход в папку с файлом", false},
    {"an endless device", "/dev/zero", "", true},
};

class UnopenedLesson : public testing::TestWithParam<OpenCase> {};

// Each with the reason of its own, the same from the batch run and the windows' reader.
TEST_P(UnopenedLesson, SaysWhyInRussian) {
    const OpenCase& c = GetParam();
    if (!c.AsRoot && geteuid() == 0) {
        GTEST_SKIP() << "root may read and enter every file and folder";
    }
    // The process number keeps test programs that run at the same time out of each other's
    // folders.
    const std::string folder = testing::TempDir() + "unopened-" + std::to_string(getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/folder");
    std::filesystem::create_directories(folder + "/shut");
    std::ofstream(folder + "/lesson.mesi") << Walkthrough;
    std::ofstream(folder + "/locked.mesi") << Walkthrough;
    std::ofstream(folder + "/shut/x.mesi") << Walkthrough;
    // The link names itself, so following it never arrives at a file.
    std::filesystem::create_symlink("loop.mesi", folder + "/loop.mesi");
    chmod((folder + "/locked.mesi").c_str(), 0);
    // Read and write rights without the right to execute: the folder cannot be entered, so the
    // file inside is out of reach whatever its own rights. This comes after the file has been
    // written there.
    chmod((folder + "/shut").c_str(), 0600);
    // The 300 letters exceed the 255 bytes that common file systems allow for one name.
    const std::string path = std::string(c.Made).starts_with("/") ? std::string(c.Made)
                             : *c.Made == '\0' ? folder + "/" + std::string(300, 'x')
                                               : folder + "/" + c.Made;
    const std::string message = *c.Reason == '\0'
                                    ? path + ":1:1: ожидался текст, найден нулевой байт"
                                    : path + ": " + c.Reason;
    const BatchResult run = RunLesson(path);
    Lesson lesson;
    std::string said;
    const bool read = ReadLessonFile(path, lesson, said);
    // The right to enter is given back first; without it the file inside could not be deleted and
    // remove_all would fail. Both readers have finished by now, and their results are checked
    // after the clean-up, so a failed check leaves nothing behind.
    chmod((folder + "/shut").c_str(), 0700);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(run.Status, BatchRefused);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, message + "\n");
    EXPECT_FALSE(read);
    EXPECT_EQ(said, message);
}

INSTANTIATE_TEST_SUITE_P(Lessons, UnopenedLesson, testing::ValuesIn(OpenCases), RowName());

// A name from an old Windows disk, in Windows-1252: it opens, and shows as best it can.
TEST(LessonInput, ANameThatIsNotUtf8OpensAndShowsAsBestItCan) {
    // 0xE9 is é in Windows-1252. In UTF-8 it would have to be followed by continuation bytes, and
    // a hyphen is none, so the name is not valid text there.
    const std::string path = testing::TempDir() + "caf\xE9-" + std::to_string(getpid()) + ".mesi";
    std::ofstream(path, std::ios::binary) << Walkthrough;
    const BatchResult run = RunLesson(path, BatchFormat::Json);
    std::filesystem::remove(path);
    const std::string shown = PrintableFileName(path);
    // The comparison starts at «caf», since the folder before it differs between machines. The odd
    // byte is shown as EF BF BD, the UTF-8 form of the replacement character U+FFFD.
    EXPECT_EQ(shown.substr(shown.find("caf")),
              "caf\xEF\xBF\xBD-" + std::to_string(getpid()) + ".mesi");
    EXPECT_EQ(run.Status, BatchHeld) << run.Err;
    // JSON text has to be valid UTF-8, so it carries the shown name and not the raw bytes used to
    // open the file.
    EXPECT_EQ(run.Out.rfind("{\"lesson\": \"" + shown + "\"", 0), 0U) << run.Out;
    // A line end and the DEL character are replaced too, so a name cannot break a message into two
    // lines. The expected text is split in two because a b directly after \xBD would be read as
    // one more hexadecimal digit.
    EXPECT_EQ(PrintableFileName("a\nb\x7F.mesi"), "a\xEF\xBF\xBD"
                                                  "b\xEF\xBF\xBD.mesi");
}

#endif

} // namespace
