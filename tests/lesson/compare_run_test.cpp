// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One lesson under several protocols: the counts the guides quote for the
// examples, the steps where the caches part, the expects of the lesson's own
// protocol alone, and the JSON as the batch run gives it for each protocol.
#include "batch_capture.h"
#include "row_name.h"

#include "protocol.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using row_printing::PrintTo;

// The number after the list says how many of its entries are compared, so the two change together.
// The order of the list is the order of the table's columns and of the JSON's keys.
const ComparisonOptions AllThree{{protocolMsi, protocolMesi, protocolMoesi}, 3};
// The tables in ExampleCases are typed in this order, so a protocol moved here moves its column
// and breaks the four of them.
const ComparisonOptions AllSix{
    {protocolMsi, protocolMesi, protocolMoesi, protocolMesif, protocolDragon, protocolFirefly}, 6};

// MESI_EXAMPLES_DIR is a string that the build must define. It becomes a std::string first, since
// two character pointers cannot be joined with +.
std::string Example(const std::string& name) {
    return std::string(MESI_EXAMPLES_DIR) + "/" + name;
}

// One example lesson and the table it must give under AllSix. Table holds the report's own bytes,
// padding and line ends included, so a changed column width breaks a row just as a wrong count
// does.
struct ExampleCase {
    const char* Name;
    const char* File;
    const char* Table; // as docs/lessons.md and the guide quote it
};

// The total of transfers adds memory to cache, cache to memory, cache to cache and the updates of
// copies; invalidations carry no data and stay out. For the migratory block Firefly has 1 + 1 + 3
// + 4 = 9, and MSI 5 + 4 = 9 beside its 5 invalidations. The last row counts transactions: MSI's 3
// reads and 3 invalidations on private data make 6, while a read that also forces a write-back is
// one transaction with two transfers.
const ExampleCase ExampleCases[] = {
    {"MSI's extra upgrade on private data", "private-data.mesi",
     "                                   MSI  MESI  MOESI  MESIF  Dragon  Firefly\n"
     "передач из ОП в кэш                  3     3      3      3       3        3\n"
     "передач из кэша в ОП                 0     0      0      0       0        0\n"
     "передач из кэша в кэш                0     0      0      0       0        0\n"
     "аннулирований без передачи данных    3     0      0      0       0        0\n"
     "обновлений копий                     0     0      0      0       0        0\n"
     "всего передач по шине                3     3      3      3       3        3\n"
     "транзакций шины, как в учебниках     6     3      3      3       3        3\n"},
    {"MOESI's saved write-backs between a producer and a consumer", "producer-consumer.mesi",
     "                                   MSI  MESI  MOESI  MESIF  Dragon  Firefly\n"
     "передач из ОП в кэш                  4     4      1      4       1        1\n"
     "передач из кэша в ОП                 3     3      1      3       1        1\n"
     "передач из кэша в кэш                0     0      3      0       1        1\n"
     "аннулирований без передачи данных    2     2      2      2       0        0\n"
     "обновлений копий                     0     0      0      0       2        2\n"
     "всего передач по шине                7     7      5      7       5        5\n"
     "транзакций шины, как в учебниках     6     6      7      6       5        4\n"},
    {"a migratory block passed around", "migratory.mesi",
     "                                   MSI  MESI  MOESI  MESIF  Dragon  Firefly\n"
     "передач из ОП в кэш                  5     5      1      5       1        1\n"
     "передач из кэша в ОП                 4     4      0      4       0        1\n"
     "передач из кэша в кэш                0     0      4      0       3        3\n"
     "аннулирований без передачи данных    5     4      4      4       0        0\n"
     "обновлений копий                     0     0      0      0       4        4\n"
     "всего передач по шине                9     9      5      9       8        9\n"
     "транзакций шины, как в учебниках    10     9      9      9       8        8\n"},
    {"the textbook's reference stream", "reference-stream.mesi",
     "                                   MSI  MESI  MOESI  MESIF  Dragon  Firefly\n"
     "передач из ОП в кэш                  6     6      3      4       3        2\n"
     "передач из кэша в ОП                 2     2      0      2       0        0\n"
     "передач из кэша в кэш                0     0      3      2       1        2\n"
     "аннулирований без передачи данных    2     1      1      1       0        0\n"
     "обновлений копий                     0     0      0      0       2        2\n"
     "всего передач по шине                8     8      6      8       6        6\n"
     "транзакций шины, как в учебниках     8     7      7      7       6        6\n"},
};

class ComparedExample : public testing::TestWithParam<ExampleCase> {};

// Takes the example the whole way, from its file to the printed report, and looks for the quoted
// table inside that report.
TEST_P(ComparedExample, CountsWhatTheGuidesQuote) {
    const ExampleCase& c = GetParam();
    const BatchResult run = CompareLesson(Example(c.File), AllSix);
    // Held means that the example's own expects passed as well, so a lesson that no longer agrees
    // with the simulator fails here whatever its counts are.
    EXPECT_EQ(run.Status, BatchHeld) << run.Out << run.Err;
    EXPECT_EQ(run.Err, "");
    // The line end before the table and the blank line with the heading after it pin both ends, so
    // an extra row above or below would not match. The heading here ends in a colon and a line
    // end, which also demands at least one differing step: with none, the report says «нет» on
    // that same line.
    EXPECT_NE(run.Out.find("\n" + std::string(c.Table) + "\nшаги, где кэши расходятся:\n"),
              std::string::npos)
        << run.Out;
}

INSTANTIATE_TEST_SUITE_P(Examples, ComparedExample, testing::ValuesIn(ExampleCases), RowName());

// All six side by side fit an 80-column terminal, with six-digit counts too.
TEST(Comparison, AllSixTableFitsEightyColumns) {
    std::string lesson;
    // Each pair reads block 5 into an empty cache and writes the changed copy back, so 100000
    // pairs give 100000 transfers each way and a total of 200000, six digits in several rows.
    for (int i = 0; i < 100000; ++i) {
        lesson += "1 write 5\n1 evict 5\n"; // alike under every protocol: no step listed
    }
    // The lesson has no expects, so the run has nothing to check and its status is not looked at;
    // the table is printed all the same.
    const BatchResult run = CompareLesson(WriteLesson("long.mesi", lesson), AllSix);
    // The first line names the lesson's path, whose length depends on the machine, so it is left
    // out of the measuring. The table then runs up to the first blank line.
    const std::size_t start = run.Out.find('\n') + 1;
    const std::size_t end = run.Out.find("\n\n", start);
    // Without a blank line, npos would serve as the end and the whole report would be measured as
    // a table. The message shows just the first 2000 bytes, as the report may be long.
    ASSERT_NE(end, std::string::npos) << run.Out.substr(0, 2000);
    std::istringstream table(run.Out.substr(start, end - start));
    int rows = 0;
    for (std::string line; std::getline(table, line); ++rows) {
        std::size_t columns = 0;
        for (const char c : line) {
            // A UTF-8 byte of the form 10xxxxxx continues a character and adds no column: «шаг» is
            // six bytes but three columns. Counted in bytes, the Russian row names would look
            // wider than they are on a terminal.
            columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        }
        EXPECT_LE(columns, 80u) << line;
    }
    // Also guards against an empty slice, which would pass the width check without measuring a
    // single line.
    EXPECT_EQ(rows, 8); // the names, then seven counts
}

TEST(Comparison, ListsEachStepWhereTheCachesDifferWithEachProtocolsStates) {
    // The read finds no other copy: S under MSI, E under MESI. The write then
    // upgrades under MSI alone; the last read is served alike.
    const std::string path =
        WriteLesson("differ.mesi", "1 read 5\n1 write 5\n2 read 5\nexpect S5 | S5 | |\n");
    // MESI comes first in the list, so its column and its line within each step come first too.
    // The lesson names no protocol and is therefore checked by MESI.
    const BatchResult run = CompareLesson(path, {{protocolMesi, protocolMsi}, 2});
    EXPECT_EQ(run.Status, BatchHeld);
    // The whole report is compared, so its layout is fixed along with its numbers. The third step
    // costs either protocol a write-back of the changed copy and a read, two transfers in one
    // transaction. MESI thus has 2 reads + 1 write-back = 3 transfers in 2 transactions, and MSI
    // the same 3 transfers in 3, because of its invalidation at step 2. Both leave the third step
    // in S S, so it is not listed.
    EXPECT_EQ(run.Out, "урок: " + path +
                           "; ожидания проверяются по MESI, протоколу урока\n"
                           "                                   MESI  MSI\n"
                           "передач из ОП в кэш                   2    2\n"
                           "передач из кэша в ОП                  1    1\n"
                           "передач из кэша в кэш                 0    0\n"
                           "аннулирований без передачи данных     0    1\n"
                           "обновлений копий                      0    0\n"
                           "всего передач по шине                 3    3\n"
                           "транзакций шины, как в учебниках      2    3\n"
                           "\n"
                           "шаги, где кэши расходятся:\n"
                           "шаг 1, строка 1: 1 read 5\n"
                           "  MESI: блок 5: - - - - → E - - -, шина: чтение в кэш1\n"
                           "  MSI:  блок 5: - - - - → S - - -, шина: чтение в кэш1\n"
                           "шаг 2, строка 2: 1 write 5\n"
                           "  MESI: блок 5: E - - - → M - - -, шина: нет\n"
                           "  MSI:  блок 5: S - - - → M - - -, шина: аннулирование без передачи "
                           "данных\n"
                           "совпало ожиданий: 1 из 1\n"
                           "верных шагов: 1 из 1\n");
}

TEST(Comparison, SaysWhenNoStepDiffers) {
    // A write into empty caches leads to M under both protocols, and clearing the second
    // processor's empty cache moves nothing, so the two runs do not part.
    const BatchResult run =
        CompareLesson(WriteLesson("alike.mesi", "1 write 5\n2 clear\nexpect M5 | | |\n"),
                      {{protocolMsi, protocolMesi}, 2});
    EXPECT_EQ(run.Status, BatchHeld);
    // «нет» stands on the heading's own line, and the count of expects follows at once without a
    // blank line.
    EXPECT_NE(run.Out.find("\n\nшаги, где кэши расходятся: нет\nсовпало ожиданий: 1 из 1\n"),
              std::string::npos)
        << run.Out;
}

// Expects are the lesson's own protocol's: checked in its run alone, their
// misses reported as the batch run reports them, and the exit status that run's.
struct ExpectCase {
    const char* Name;
    const char* Lesson;
    // The test overwrites Format, so the value given for it in a row has no effect. The rows that
    // spell it out do so to reach the field after it, the protocol given on the command line.
    ComparisonOptions Options;
    // One value serves both formats: the choice of output must not change how the run ends.
    int Status;
    const char* Out; // a line the report holds; empty for none
    const char* Err; // after "PATH: "; empty: nothing
};

// The order of the comparison does not choose who checks. AllThree begins with MSI, yet «1 read 5»
// with «expect S5» fails, because the lesson runs by MESI and gets E5. The next row gives
// protocolMsi as the command line's, and the same lesson holds. The last row has two grounds for
// failure at once, no expects and a checking protocol left out of the list, and the lack of
// expects is the one reported.
const ExpectCase ExpectCases[] = {
    {"the lesson's O, held under MOESI alone",
     "protocol moesi\n1 write 5\n2 read 5\nexpect block 5: O S - -\n", AllThree, BatchHeld,
     "совпало ожиданий: 1 из 1\n", ""},
    {"a miss of the lesson's own run", "1 read 5\nexpect S5 | | |\n", AllThree, BatchFailed,
     ":2: ожидалось S5 | | |, получено E5 | | |\n", ""},
    {"checked by --protocol's run",
     "1 read 5\nexpect S5 | | |\n",
     {{protocolMesi, protocolMsi}, 2, BatchFormat::Text, protocolMsi},
     BatchHeld,
     "урок: ",
     ""},
    {"the lesson's protocol not compared",
     "protocol moesi\n1 read 5\nexpect E5 | | |\n",
     {{protocolMsi, protocolMesi}, 2},
     BatchFailed,
     "",
     "ожидания урока проверяются по его протоколу MOESI, а его нет среди сравниваемых: "
     "проверять нечего\n"},
    {"nothing to check", "1 read 5\n", AllThree, BatchFailed, "",
     "в уроке нет ни одного ожидания (строки expect): проверять нечего\n"},
    // No expects: no word of a protocol that would check them.
    {"nothing to check, under a protocol not compared",
     "1 read 5\n",
     {{protocolMsi, protocolMesi}, 2, BatchFormat::Text, protocolMoesi},
     BatchFailed,
     "",
     "в уроке нет ни одного ожидания (строки expect): проверять нечего\n"},
};

class ComparedExpects : public testing::TestWithParam<ExpectCase> {};

TEST_P(ComparedExpects, AreTheLessonsOwnProtocols) {
    const ExpectCase& c = GetParam();
    for (const BatchFormat format : {BatchFormat::Text, BatchFormat::Json}) {
        // A copy, since the row is constant and both turns of the loop start from it.
        ComparisonOptions options = c.Options;
        options.Format = format;
        const std::string path = WriteLesson("expects.mesi", c.Lesson);
        const BatchResult run = CompareLesson(path, options);
        EXPECT_EQ(run.Status, c.Status) << run.Out << run.Err;
        // Out quotes the text report, so it is sought in that format alone; the status and the
        // error output must agree in both.
        if (format == BatchFormat::Text && *c.Out != '\0') {
            EXPECT_NE(run.Out.find(c.Out), std::string::npos) << run.Out;
        }
        // Compared whole: a row without an error text demands an empty stream, and a row with one
        // allows nothing printed beside it.
        EXPECT_EQ(run.Err, *c.Err == '\0' ? "" : path + ": " + c.Err);
    }
}

INSTANTIATE_TEST_SUITE_P(Lessons, ComparedExpects, testing::ValuesIn(ExpectCases), RowName());

// The JSON is, under each protocol's key, the batch run's JSON of that
// protocol: of the lesson itself for its own, of its steps alone for the others.
TEST(Comparison, JsonGivesEachProtocolsBatchRun) {
    // Kept apart from the expect because the file is written twice, with the expect for the
    // protocol that checks it and without it for the others. The expect holds under MESI, where
    // the last read leaves S S. MOESI would keep the writer's copy as O, so its run would miss if
    // it checked.
    const std::string steps = "1 read 5\n2 write 5\n1 read 5\n3 clear\n";
    const std::string path = WriteLesson("runs.mesi", steps + "expect block 5: S S - -\n");
    ComparisonOptions options = AllThree;
    options.Format = BatchFormat::Json;
    const BatchResult compared = CompareLesson(path, options);
    ASSERT_EQ(compared.Status, BatchHeld) << compared.Err;
    // Must run before the file is rewritten, since MESI's part of the JSON includes the result of
    // the expect.
    const BatchResult mesi = RunLesson(path, BatchOptions{BatchFormat::Json, protocolMesi});
    // The same name is used again because a batch run's JSON names its lesson; another path would
    // make the objects differ.
    WriteLesson("runs.mesi", steps);
    const BatchResult msi = RunLesson(path, BatchOptions{BatchFormat::Json, protocolMsi});
    const BatchResult moesi = RunLesson(path, BatchOptions{BatchFormat::Json, protocolMoesi});
    // Drops the line end that closes a batch run's output, so that the object can stand inside the
    // larger one.
    const auto object = [](const std::string& out) { return out.substr(0, out.size() - 1); };
    // The keys follow the order of AllThree, so MESI stands second although it is the lesson's own
    // protocol.
    EXPECT_EQ(compared.Out, "{\"msi\": " + object(msi.Out) + ",\n\"mesi\": " + object(mesi.Out) +
                                ",\n\"moesi\": " + object(moesi.Out) + "}\n");
}

TEST(Comparison, AFaultyLessonPrintsOnlyItsFault) {
    const std::string path = WriteLesson("faulty.mesi", "1 read 5\nexpect O5 | | |\n");
    for (const BatchFormat format : {BatchFormat::Text, BatchFormat::Json}) {
        ComparisonOptions options = AllThree;
        options.Format = format;
        const BatchResult run = CompareLesson(path, options);
        EXPECT_EQ(run.Status, BatchRefused);
        // Holds for JSON as well: a refused lesson leaves no opened object behind for a program to
        // parse.
        EXPECT_EQ(run.Out, "");
        // A search by rfind from position 0 can match only at the very start, which makes this a
        // test for a prefix. The rest of the message is left free here.
        EXPECT_EQ(run.Err.rfind(path + ":2:8: в протоколе MESI нет состояния O", 0), 0U) << run.Err;
    }
}

} // namespace
