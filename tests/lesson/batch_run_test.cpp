// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The batch run as a teacher's script meets it: its exit status, what it
// prints on each stream, and that a faulty lesson prints nothing but its fault.
#include "batch_capture.h"
#include "row_name.h"

#include "lesson_input.h"

#include "protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using row_printing::PrintTo;

// Each parameter is a bare file name, which the test joins to MESI_EXAMPLES_DIR, so the same
// string can also serve to name the test.
class Example : public testing::TestWithParam<std::string> {};

// BatchHeld asks for more than the absence of a failed expect. A lesson with no step or no expect
// ends in BatchFailed (see NothingToCheck), so an example that checks nothing fails here too. The
// example runs under the protocol it names itself, since no option sets one.
TEST_P(Example, RunsAndEveryExpectHolds) {
    const BatchResult run = RunLesson(std::string(MESI_EXAMPLES_DIR) + "/" + GetParam());
    EXPECT_EQ(run.Status, BatchHeld) << run.Out;
    EXPECT_EQ(run.Err, "");
    // The leading line end makes the total start a line of its own, so the same words inside
    // another line would not pass.
    EXPECT_NE(run.Out.find("\nсовпало ожиданий: "), std::string::npos);
}

// Looks only at the folder itself, not at subfolders, and keeps names ending in .mesi. The
// iterator used here throws if the folder is missing. MesiNamedOrNotGivesTheSameBytes takes its
// examples from here as well.
std::vector<std::string> Examples() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(MESI_EXAMPLES_DIR)) {
        if (entry.path().extension() == ".mesi") {
            names.push_back(entry.path().filename().string());
        }
    }
    // The order a directory iterator yields is unspecified. Sorting gives the tests the same order
    // on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

// A new .mesi file in the folder becomes a test without any edit here.
INSTANTIATE_TEST_SUITE_P(Examples, Example, testing::ValuesIn(Examples()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter's name, so the name is cut at its first dot and its
                             // hyphens are replaced: "a-b.mesi" gives "a_b". Names must also be
                             // unique, so "a-b.mesi" and "a_b.mesi" could not stand in the folder
                             // together.
                             std::string name = info.param.substr(0, info.param.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A lesson's own protocol line runs it under that protocol, as --protocol
// does; MESI, named or not, gives the same bytes as a lesson that names none,
// for every example of MESI's and for random lessons, in both formats.
TEST(BatchRun, TheLessonsProtocolLineRunsIt) {
    // The expect tells the protocols apart. Under MOESI the writer keeps block 5 as O when
    // processor 2 reads it; under MESI both copies would be S and the run would fail.
    const std::string lesson = "1 write 5\n2 read 5\nexpect block 5: O S - -\n";
    const BatchResult named = RunLesson(WriteLesson("named.mesi", "protocol moesi\n" + lesson));
    EXPECT_EQ(named.Status, BatchHeld) << named.Out << named.Err;
    // rfind with position 0 tries only the start of the text, so this asks that the output begin
    // with the protocol's line.
    EXPECT_EQ(named.Out.rfind("протокол: MOESI\n", 0), 0U) << named.Out;
    // The same lines as --protocol=moesi runs them.
    const BatchResult given = RunLesson(WriteLesson("given.mesi", "# moesi\n" + lesson),
                                        BatchOptions{BatchFormat::Text, protocolMoesi});
    // The second lesson has a comment where the first has its protocol line. Each step prints the
    // number of its line, so without that filler the numbers would differ by one and the outputs
    // could not be equal.
    EXPECT_EQ(named.Out, given.Out);
    EXPECT_EQ(CurrentProtocol, protocolMesi); // each run leaves the protocol as it found it
}

// The same seed gives the same lesson everywhere: the standard fixes the sequence of minstd_rand,
// while the results of its distributions are left to the library. Hence the plain remainders,
// whose slight bias does not matter here.
std::string RandomLesson(unsigned seed) {
    std::minstd_rand random(seed);
    // Holds before any step, as the caches start empty, and gives the lesson an expect, without
    // which the run would report that there is nothing to check.
    std::string text = "expect | | |\n";
    for (int i = 0; i < 300; ++i) {
        // The draw from 0 to 99 is split by the thresholds below: 0–44 read, 45–84 write, 85–97
        // evict, 98–99 clear. So 97 gives an evict and 98 a clear.
        const unsigned operation = random() % 100;
        // The remainder starts at 0 but processors are numbered from 1, hence the added 1; the
        // block below is shifted in the same way.
        text += std::to_string(random() % ProcessorCount + 1);
        text += operation < 45   ? " read "
                : operation < 85 ? " write "
                : operation < 98 ? " evict "
                                 : " clear";
        // A clear takes no block, so none is drawn for it. The condition must stay in step with
        // the last threshold above, or the lesson would have a clear with a block or an evict
        // without one.
        text += operation < 98 ? std::to_string(random() % BlockCount + 1) : "";
        text += '\n';
    }
    return text;
}

// Compares two runs of the same path, so the path printed in a message is the same on both sides.
// Nothing is said about whether the lesson passes, only that status and both streams agree.
TEST(BatchRun, MesiNamedOrNotGivesTheSameBytes) {
    std::vector<std::string> lessons;
    for (const std::string& name : Examples()) {
        lessons.push_back(std::string(MESI_EXAMPLES_DIR) + "/" + name);
    }
    // Seeds start at 1 because this engine turns a seed of 0 into 1, which would repeat a lesson.
    // The seed is also part of the file's name: all the files are written before the first is run,
    // so a shared name would leave only the last lesson.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        lessons.push_back(
            WriteLesson("random" + std::to_string(seed) + ".mesi", RandomLesson(seed)));
    }
    for (const std::string& path : lessons) {
        Lesson lesson;
        std::string message;
        // Reads the lesson only to learn its protocol. A file that cannot be read ends the whole
        // test here.
        ASSERT_TRUE(ReadLessonFile(path, lesson, message)) << message;
        // A Protocol of 0 means that the lesson names none.
        if (lesson.Protocol != 0 && lesson.Protocol != protocolMesi) {
            continue; // an example of another protocol, which --protocol=mesi refuses
        }
        for (const BatchFormat format : {BatchFormat::Text, BatchFormat::Json}) {
            const BatchResult unnamed = RunLesson(path, format);
            const BatchResult named = RunLesson(path, BatchOptions{format, protocolMesi});
            EXPECT_EQ(named.Status, unnamed.Status) << path;
            EXPECT_EQ(named.Out, unnamed.Out) << path;
            EXPECT_EQ(named.Err, unnamed.Err) << path;
        }
    }
}

// The one test that compares the whole text output, so a change to any word or blank of it shows
// up here.
TEST(BatchRun, PrintsEachStepAndTheTotals) {
    const BatchResult run =
        RunLesson(WriteLesson("steps.mesi", "1 write 5\n2 read 5\nexpect writeback: yes\n"));
    EXPECT_EQ(run.Status, BatchHeld);
    // Both accesses miss and read memory, and the second first makes processor 1 write its
    // Modified copy back: two reads and one write-back on the bus. Idle processors get a line of
    // zeros. The last total counts only steps that have an expect, so it is 1 of 1 although two
    // steps ran.
    EXPECT_EQ(run.Out,
              "шаг 1, строка 1: 1 write 5\n"
              "  история: В кэш процессора1 записан и модифицирован блок №5\n"
              "  шина: чтение в кэш1\n"
              "  кэши: M5 | | |\n"
              "шаг 2, строка 2: 2 read 5\n"
              "  история: Из кэша процессора1 блок №5 записан в ОП, а из ОП записан в кэш "
              "процессора2\n"
              "  шина: запись из кэш1, чтение в кэш2\n"
              "  кэши: S5 | S5 | |\n"
              "статистика:\n"
              "  процессор1: чтений 0, записей 1, попаданий 0, промахов 1, передач из кэша в ОП "
              "1, аннулировано чужих копий 0\n"
              "  процессор2: чтений 1, записей 0, попаданий 0, промахов 1, передач из кэша в ОП "
              "0, аннулировано чужих копий 0\n"
              "  процессор3: чтений 0, записей 0, попаданий 0, промахов 0, передач из кэша в ОП "
              "0, аннулировано чужих копий 0\n"
              "  процессор4: чтений 0, записей 0, попаданий 0, промахов 0, передач из кэша в ОП "
              "0, аннулировано чужих копий 0\n"
              "  шина: передач из ОП в кэш 2, передач из кэша в ОП 1, аннулирований без передачи "
              "данных 0\n"
              "совпало ожиданий: 1 из 1\n"
              "верных шагов: 1 из 1\n");
}

TEST(BatchRun, ATransferFromCacheToCacheIsShownAndNoMemoryRead) {
    // The owner sends the block, then its write on O is an upgrade.
    const std::string path =
        WriteLesson("owner.mesi", "1 write 5\n2 read 5\nexpect bus: C1>2\nexpect writeback: no\n"
                                  "1 write 5\nexpect M5 | I5 | |\n");
    const BatchResult text = RunLesson(path, BatchOptions{BatchFormat::Text, protocolMoesi});
    EXPECT_EQ(text.Status, BatchHeld) << text.Out; // the send is no write-back
    EXPECT_NE(text.Out.find("шаг 2, строка 2: 2 read 5\n"
                            "  история: Из кэша процессора1 блок №5 передан в кэш процессора2\n"
                            "  шина: из кэш1 в кэш2\n"
                            "  кэши: O5 | S5 | |\n"),
              std::string::npos)
        << text.Out;
    // The protocol's line comes straight before the first step. PrintsEachStepAndTheTotals shows
    // that a MESI run has no such line.
    EXPECT_EQ(text.Out.rfind("протокол: MOESI\nшаг 1, строка 1: 1 write 5\n", 0), 0U) << text.Out;
    // The first write misses and the second hits the O copy, invalidating processor 2's. The
    // cache-to-cache count is printed here under MOESI but is absent from the MESI text above.
    EXPECT_NE(
        text.Out.find("  процессор1: чтений 0, записей 2, попаданий 1, промахов 1, передач из "
                      "кэша в ОП 0, передач из кэша в кэш 1, аннулировано чужих копий 1\n"),
        std::string::npos)
        << text.Out;
    EXPECT_NE(text.Out.find("  шина: передач из ОП в кэш 1, передач из кэша в ОП 0, передач из "
                            "кэша в кэш 1, аннулирований без передачи данных 1\n"),
              std::string::npos)
        << text.Out;

    // In a cache-to-cache transfer "cache" is the receiver and "from" the sender. The statistics
    // in JSON name cacheToCache under MESI too, where
    // StatisticsCountHitsUpgradesAndInvalidatedCopies finds it 0.
    const BatchResult json = RunLesson(path, BatchOptions{BatchFormat::Json, protocolMoesi});
    EXPECT_NE(json.Out.find("\"transfers\": [{\"direction\": \"cache-to-cache\", \"cache\": 2, "
                            "\"from\": 1, \"block\": 5, \"caption\": \"из кэш1 в кэш2\"}]"),
              std::string::npos)
        << json.Out;
    EXPECT_NE(json.Out.find("\", \"protocol\": \"moesi\",\n\"items\": [\n"), std::string::npos)
        << json.Out;
    EXPECT_NE(json.Out.find("{\"processor\": 1, \"reads\": 0, \"writes\": 2, \"hits\": 1, "
                            "\"misses\": 1, \"writeBacks\": 0, \"cacheToCache\": 1, "
                            "\"invalidated\": 1, \"updated\": 0}"),
              std::string::npos)
        << json.Out;
    EXPECT_NE(json.Out.find("\"bus\": {\"memoryReads\": 1, \"writeBacks\": 0, \"cacheToCache\": "
                            "1, \"upgrades\": 1, \"updates\": 0}"),
              std::string::npos)
        << json.Out;
}

// The lesson has CRLF line ends: they must not shift the line numbers, nor leave a carriage return
// in the expect quoted by the mismatch. Processor 2's read turns the E copy into S, so the second
// expect fails.
TEST(BatchRun, AFailedExpectNamesItsLineAndFailsTheRun) {
    const std::string path = WriteLesson(
        "failed.mesi", "1 read 5\r\nexpect E5 | | |\r\n2 read 5\r\nexpect block 5: E S - -\r\n");
    const BatchResult run = RunLesson(path);
    EXPECT_EQ(run.Status, BatchFailed);
    EXPECT_NE(run.Out.find(path + ":4: ожидалось block 5: E S - -, получено block 5: S S - -\n"),
              std::string::npos)
        << run.Out;
    EXPECT_EQ(LastLine(run.Out), "верных шагов: 1 из 2");
    EXPECT_NE(run.Out.find("\nсовпало ожиданий: 1 из 2\n"), std::string::npos);
    // A failed expect is a result of the run, not an error, so it is printed on the output stream
    // and this one stays empty.
    EXPECT_EQ(run.Err, "");
}

// The bus's expects are about the last step above them, however many expects
// come between; before any step nothing has moved.
struct BusCase {
    const char* Name;
    const char* Lesson;
    const char* Failed; // the mismatches the run prints, each after "PATH:"; "" when all held
};

const BusCase BusCases[] = {
    {"a read that takes a Modified copy",
     "1 write 5\n2 read 5\nexpect writeback: yes\nexpect S5 | S5 | |\nexpect bus: W1 R2\n", ""},
    {"the write-back denied", "1 write 5\n2 read 5\nexpect writeback: no\n",
     "3: ожидалось writeback: no, получено writeback: yes\n"},
    {"the transfers in the wrong order", "1 write 5\n2 read 5\nexpect bus: R2 W1\n",
     "3: ожидалось bus: R2 W1, получено bus: W1 R2\n"},
    {"an upgrade moves nothing",
     "1 read 5\n2 read 5\n1 write 5\n"
     "expect bus: -\nexpect writeback: no\n",
     ""},
    {"a transfer where there is none", "1 read 5\n1 read 5\nexpect bus: R1\n",
     "3: ожидалось bus: R1, получено bus: -\n"},
    {"a removal of a Modified line",
     "3 write 9\n3 evict 9\nexpect bus: W3\nexpect writeback: yes\n", ""},
    {"a clear writes back each Modified line",
     "2 write 1\n2 write 2\n2 read 3\n2 clear\n"
     "expect bus: W2 W2\nexpect writeback: no\n",
     "6: ожидалось writeback: no, получено writeback: yes\n"},
    {"before any step", "expect bus: -\nexpect writeback: yes\n1 read 1\nexpect bus: R1\n",
     "2: ожидалось writeback: yes, получено writeback: no\n"},
};

class BusExpects : public testing::TestWithParam<BusCase> {};

// Gathers the mismatches into one string and compares it whole, so one that is missing, extra or
// out of order fails the row.
TEST_P(BusExpects, HoldOrNameTheirLine) {
    const BusCase& c = GetParam();
    const std::string path = WriteLesson("bus.mesi", c.Lesson);
    const BatchResult run = RunLesson(path);
    std::string failed;
    std::size_t at = 0;
    while ((at = run.Out.find(path + ":", at)) != std::string::npos) {
        const std::size_t end = run.Out.find('\n', at);
        // Takes what follows "PATH:" up to and including the line end. With a path of 10
        // characters found at 100 and the line end at 150, it starts at 111 and takes 151 - 100 -
        // 10 - 1 = 40 characters.
        failed += run.Out.substr(at + path.size() + 1, end + 1 - at - path.size() - 1);
        // Going on from the line end keeps the search from finding the same mismatch again.
        at = end;
    }
    EXPECT_EQ(failed, c.Failed) << run.Out;
    EXPECT_EQ(run.Status, *c.Failed == '\0' ? BatchHeld : BatchFailed);
}

INSTANTIATE_TEST_SUITE_P(Lessons, BusExpects, testing::ValuesIn(BusCases), RowName());

TEST(BatchRun, JsonNamesEachExpectsKindAndStepAndGradesTheSteps) {
    const BatchResult run =
        RunLesson(WriteLesson("kinds.mesi", "expect | | |\n"
                                            "1 write 5\nexpect M5 | | |\nexpect block 5: M - - -\n"
                                            "2 read 5\nexpect writeback: no\nexpect bus: W1 R2\n"),
                  BatchFormat::Json);
    EXPECT_EQ(run.Status, BatchFailed);
    for (const char* item :
         {"{\"expect\": 1, \"afterStep\": 0, \"kind\": \"caches\", \"expected\": \"| | |\", "
          "\"found\": \"| | |\", \"held\": true}",
          "{\"expect\": 4, \"afterStep\": 1, \"kind\": \"block\", \"expected\": \"block 5: M - - "
          "-\", \"found\": \"block 5: M - - -\", \"held\": true}",
          "{\"expect\": 6, \"afterStep\": 2, \"kind\": \"writeback\", \"expected\": \"writeback: "
          "no\", \"found\": \"writeback: yes\", \"held\": false}",
          "{\"expect\": 7, \"afterStep\": 2, \"kind\": \"bus\", \"expected\": \"bus: W1 R2\", "
          "\"found\": \"bus: W1 R2\", \"held\": true}",
          "\"expects\": {\"held\": 4, \"total\": 5},\n\"steps\": {\"right\": 1, \"checked\": "
          "2}}"}) {
        EXPECT_NE(run.Out.find(item), std::string::npos) << item << "\n" << run.Out;
    }
}

// In a write-back "cache" is where the block comes from, in a read where it goes. The two stand in
// the order they happened: cache 3 writes block 7 back before cache 4 reads it.
TEST(BatchRun, JsonTransfersNameTheCacheEachComesFromOrGoesTo) {
    const BatchResult run =
        RunLesson(WriteLesson("transfers.mesi", "3 write 7\n4 read 7\nexpect bus: W3 R4\n"),
                  BatchFormat::Json);
    EXPECT_EQ(run.Status, BatchHeld) << run.Out;
    EXPECT_NE(run.Out.find("\"transfers\": [{\"direction\": \"write-back\", \"cache\": 3, "
                           "\"block\": 7, \"caption\": \"запись из кэш3\"}, {\"direction\": "
                           "\"read\", \"cache\": 4, \"block\": 7, \"caption\": \"чтение в "
                           "кэш4\"}]"),
              std::string::npos)
        << run.Out;
}

TEST(BatchRun, StatisticsCountHitsUpgradesAndInvalidatedCopies) {
    // A read hit, an upgrade that invalidates two copies, a write hit, a
    // write-back of processor 2's line when it is cleared.
    const BatchResult run = RunLesson(
        WriteLesson("counts.mesi", "1 read 3\n2 read 3\n3 read 3\n1 read 3\n2 write 3\n2 write "
                                   "3\n2 clear\nexpect block 3: I - I -\n"),
        BatchFormat::Json);
    EXPECT_EQ(run.Status, BatchHeld);
    // Processor 1 loses its copy to processor 2's write, yet its "invalidated" is 0: the count
    // goes to the processor whose write invalidates, as the 2 for processor 2 below shows.
    EXPECT_NE(run.Out.find("{\"processor\": 1, \"reads\": 2, \"writes\": 0, \"hits\": 1, "
                           "\"misses\": 1, \"writeBacks\": 0, \"cacheToCache\": 0, "
                           "\"invalidated\": 0, \"updated\": 0}"),
              std::string::npos)
        << run.Out;
    // The upgrade counts as a hit, since the block was in the cache as S; with the write to the
    // Modified line after it that makes two. The one write-back comes from the clear.
    EXPECT_NE(run.Out.find("{\"processor\": 2, \"reads\": 1, \"writes\": 2, \"hits\": 2, "
                           "\"misses\": 1, \"writeBacks\": 1, \"cacheToCache\": 0, "
                           "\"invalidated\": 2, \"updated\": 0}"),
              std::string::npos)
        << run.Out;
    // Three first reads give three memory reads. The write to the Modified line needs no bus, so
    // there is just one upgrade.
    EXPECT_NE(run.Out.find("\"bus\": {\"memoryReads\": 3, \"writeBacks\": 1, \"cacheToCache\": 0, "
                           "\"upgrades\": 1, \"updates\": 0}"),
              std::string::npos)
        << run.Out;
}

TEST(BatchRun, StatisticsCountAnOwnInvalidLineAsAMiss) {
    // Processor 1's copies are left Invalid by processor 2's writes; its read
    // and its write then find them, and miss.
    const BatchResult run =
        RunLesson(WriteLesson("invalid.mesi", "1 read 4\n2 write 4\n1 read 4\n2 write 4\n1 "
                                              "write 4\nexpect block 4: M I - -\n"),
                  BatchFormat::Json);
    EXPECT_EQ(run.Status, BatchHeld) << run.Out;
    // Three misses: the first read finds no line, the second read and the write find an Invalid
    // one. The text stops after the misses, so the counts that follow are not checked here.
    EXPECT_NE(run.Out.find("{\"processor\": 1, \"reads\": 2, \"writes\": 1, \"hits\": 0, "
                           "\"misses\": 3,"),
              std::string::npos)
        << run.Out;
}

// Each step's block before it and once it is shown: the owner written back
// and left S, a copy made Invalid, the Modified line an upgrade places above
// the Invalid one it leaves behind (the block counts by the valid line), a
// removal; a clear, which has no block, has neither.
TEST(BatchRun, JsonGivesTheBlockBeforeAndAfterEachStep) {
    const BatchResult run = RunLesson(
        WriteLesson("states.mesi", "1 read 3\n1 write 5\n2 read 5\n3 write 3\n1 write 5\n2 "
                                   "evict 5\n3 clear\nexpect block 5: M - - -\n"),
        BatchFormat::Json);
    EXPECT_EQ(run.Status, BatchHeld);
    // One row for each of the first six steps, in lesson order; the clear is looked at separately
    // below.
    const std::string expected[] = {
        R"("block": 3, "before": ["-", "-", "-", "-"], "after": ["E", "-", "-", "-"])",
        R"("block": 5, "before": ["-", "-", "-", "-"], "after": ["M", "-", "-", "-"])",
        R"("block": 5, "before": ["M", "-", "-", "-"], "after": ["S", "S", "-", "-"])",
        R"("block": 3, "before": ["E", "-", "-", "-"], "after": ["I", "-", "M", "-"])",
        R"("block": 5, "before": ["S", "S", "-", "-"], "after": ["M", "I", "-", "-"])",
        R"("block": 5, "before": ["M", "I", "-", "-"], "after": ["M", "-", "-", "-"])",
    };
    std::size_t from = 0;
    for (const std::string& step : expected) {
        // Each search starts where the last match was found, so the steps must come in this order.
        // The position is not moved past the match, so two equal rows in succession would both be
        // met by one step.
        from = run.Out.find(step, from);
        ASSERT_NE(from, std::string::npos) << step << "\n" << run.Out;
    }
    EXPECT_NE(run.Out.find(R"("caches": [["M5", "I5"], [], ["M3"], []])"), std::string::npos)
        << run.Out;
    const std::size_t clear = run.Out.find(R"("operation": "clear")");
    ASSERT_NE(clear, std::string::npos) << run.Out;
    // An item takes one line of the output, so cutting at the line end leaves the clear's own
    // item, and the "before" of other steps cannot be found in it.
    const std::string item = run.Out.substr(clear, run.Out.find('\n', clear) - clear);
    EXPECT_EQ(item.find("\"before\""), std::string::npos) << item;
    EXPECT_EQ(item.find("\"after\""), std::string::npos) << item;
}

// A lesson that checks nothing is no pass: a script grading a folder of
// students' files flags it. A lecture still runs and prints its story.
struct NothingCase {
    const char* Name;
    const char* Lesson;
    const char* Error; // after "PATH: "
    bool Runs;         // steps printed
};

// The message depends on what is lacking. With no step the first one is given even when an expect
// stands in the file and would hold; the one about expects is for a lesson that has steps.
const NothingCase NothingCases[] = {
    {"an empty file", "", "в уроке нет ни одного шага: проверять нечего", false},
    {"comments only", "# ответы\n\n# Верно 0 из 0\n",
     "в уроке нет ни одного шага: проверять "
     "нечего",
     false},
    {"expects with no step", "expect | | |\n", "в уроке нет ни одного шага: проверять нечего",
     false},
    {"a lecture without expects", "1 write 5\n2 read 5\n",
     "в уроке нет ни одного ожидания (строки expect): проверять нечего", true},
};

class NothingToCheck : public testing::TestWithParam<NothingCase> {};

// The status is BatchFailed, not BatchRefused, since the lesson was read without fault. The reason
// goes to the error stream, and the statistics are still printed, even when no step ran.
TEST_P(NothingToCheck, SaysSoAndFails) {
    const NothingCase& c = GetParam();
    const std::string path = WriteLesson("nothing.mesi", c.Lesson);
    const BatchResult run = RunLesson(path);
    EXPECT_EQ(run.Status, BatchFailed);
    EXPECT_EQ(run.Err, path + ": " + c.Error + "\n");
    // Compares two truths, so a step printed where none should run fails as much as a missing one.
    EXPECT_EQ(run.Out.find("шаг 1, строка ") != std::string::npos, c.Runs) << run.Out;
    EXPECT_NE(run.Out.find("статистика:\n"), std::string::npos) << run.Out;
}

INSTANTIATE_TEST_SUITE_P(Lessons, NothingToCheck, testing::ValuesIn(NothingCases), RowName());

struct RefusedCase {
    const char* Name;
    // A std::string, unlike the other fields, because two rows build their long lines at run time.
    std::string Text;
    const char* Error; // after "PATH:"
};

// Positions are line and column, both from 1: in "2 read 13" the number starts at column 8. The
// second row's expect would fail if it ran, but the fault on the next line stops the lesson first,
// so no mismatch is printed.
const RefusedCase RefusedCases[] = {
    {"a fault on the last line", "1 read 5\nexpect E5 | | |\n2 read 13\n",
     "3:8: ожидался номер блока от 1 до 12, найдено «13»\n"},
    {"a fault after a failing expect", "expect E5 | | |\n1 reed 5\n",
     "2:3: ожидалась операция read, write, evict или clear, найдено «reed»\n"},
    {"a line too long for one buffer", "1 read 5\n" + std::string(200000, ' ') + "\n",
     "2:1001: ожидалась строка не длиннее 1000 байт (русская буква — два байта), найдена "
     "длиннее\n"},
    {"a Russian line too long for one buffer",
     "1 read 5\n#" +
         [] {
             // The limit is in bytes but the column in characters. The "#" takes one byte and each
             // letter two, so 499 letters reach byte 999 and the 500th crosses byte 1000; it is
             // character 501, the column reported. For the blanks above, one byte each, the column
             // is 1001. A loop is needed because std::string can repeat only a single char.
             std::string letters;
             for (int i = 0; i < 100000; ++i) {
                 letters += "ё";
             }
             return letters;
         }() +
         "\n",
     "2:501: ожидалась строка не длиннее 1000 байт (русская буква — два байта), найдена "
     "длиннее\n"},
};

class RefusedLesson : public testing::TestWithParam<RefusedCase> {};

// Compares the error stream whole, so a second fault reported after the first would fail the row.
TEST_P(RefusedLesson, PrintsOnlyItsFirstFault) {
    const RefusedCase& c = GetParam();
    const std::string path = WriteLesson("refused.mesi", c.Text);
    const BatchResult run = RunLesson(path);
    EXPECT_EQ(run.Status, BatchRefused);
    EXPECT_EQ(run.Out, "") << "nothing runs before the whole lesson is read";
    EXPECT_EQ(run.Err, path + ":" + c.Error);
}

INSTANTIATE_TEST_SUITE_P(Lessons, RefusedLesson, testing::ValuesIn(RefusedCases), RowName());

// These messages have no line or column after the path, as there is no text to point into. TempDir
// ends in a separator, so the file's name is added to it directly.
TEST(BatchRun, AMissingFileOrAFolderIsOneLine) {
    const std::string missing = testing::TempDir() + "no-such-lesson.mesi";
    BatchResult run = RunLesson(missing);
    EXPECT_EQ(run.Status, BatchRefused);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, missing + ": нет такого файла\n");

    // The folder that holds the lessons written by the tests stands in for a path given by
    // mistake: it exists, so the message must differ from that for a missing file.
    run = RunLesson(testing::TempDir());
    EXPECT_EQ(run.Status, BatchRefused);
    EXPECT_EQ(run.Err, testing::TempDir() + ": это папка, а не файл урока\n");
}

} // namespace
