// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The rows that forward a clean copy or update the others (MESIF, Dragon,
// Firefly) as a pure step: each cache's part, and the history's lines, the
// update's own among them, which names the caches that took the new data and
// whether memory did.
#include "cache_notation.h"
#include "row_name.h"

#include "machine.h"
#include "protocol.h"
#include "step.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using row_printing::PrintTo;

struct PartsCase {
    const char* Name;
    // Passed to StartingMachine, so the machine itself selects the protocol's table and Step needs
    // no table argument.
    std::uint8_t Protocol;
    Act Kind;
    std::uint8_t Processor;
    // Same notation as the caches are described in, by processor. An empty place between bars
    // keeps the later caches in position: in "Sc5 | Sc5 | | Sc5" the last copy belongs to
    // processor 4.
    const char* Before;
    std::uint8_t Block;
    // What the step did to the caches, at processor number less one. When processor 4 misses on a
    // write beside "Sc5 | Sm5 | Sc5", caches 1 and 3 are only updated, while cache 2 also supplies
    // the block and changes state. The asking cache can have a part too: evicting Sm from cache 2
    // marks cache 2 itself with partWroteBack.
    BlockStateRow Parts;
    // The full history text in order, with the update's line last. A write hit that keeps its
    // state gives the update line alone, as Sm beside Sc does under Dragon; one that changes state
    // gives a line for that first.
    std::vector<std::string> Sentences;
};

// clang-format off
const PartsCase PartsCases[] = {
    {"MESIF: read miss F elsewhere", protocolMesif, Act::Read, 3, "S5 | F5", 5,
     {0, partSupplied | partRestated, 0, 0},
     {"Из кэша процессора2 блок №5 передан в кэш процессора3"}},
    {"MESIF: read miss M", protocolMesif, Act::Read, 1, "I5 | M5", 5,
     {0, partWroteBack | partRestated, 0, 0},
     {"Из кэша процессора2 блок №5 записан в ОП, а из ОП записан в кэш процессора1"}},
    {"MESIF: evict F one S", protocolMesif, Act::Evict, 2, "S5 | F5", 5,
     {partRestated, 0, 0, 0},
     {"Из кэша процессора2 удалён блок №5"}},
    {"Dragon: write hit Sc alone", protocolDragon, Act::Write, 1, "Sc5", 5,
     {0, 0, 0, 0},
     {"В кэше процессора1 модифицирован блок №5",
      "Новые данные блока №5 из кэша процессора1 переданы по шине, но других копий нет"}},
    {"Dragon: write hit Sc beside Sc", protocolDragon, Act::Write, 1, "Sc5 | Sc5 | | Sc5", 5,
     {0, partUpdated, 0, partUpdated},
     {"В кэше процессора1 модифицирован блок №5",
      "Новые данные блока №5 из кэша процессора1 переданы в кэши процессоров 2 и 4; ОП не обновлена"}},
    {"Dragon: write hit Sc beside Sm", protocolDragon, Act::Write, 1, "Sc5 | Sm5", 5,
     {0, partUpdated | partRestated, 0, 0},
     {"В кэше процессора1 модифицирован блок №5",
      "Новые данные блока №5 из кэша процессора1 переданы в кэш процессора2; ОП не обновлена"}},
    {"Dragon: write hit Sm beside Sc", protocolDragon, Act::Write, 2, "Sc5 | Sm5", 5,
     {partUpdated, 0, 0, 0},
     {"Новые данные блока №5 из кэша процессора2 переданы в кэш процессора1; ОП не обновлена"}},
    {"Dragon: write miss M", protocolDragon, Act::Write, 3, "| M5", 5,
     {0, partSupplied | partUpdated | partRestated, 0, 0},
     {"Из кэша процессора2 блок №5 передан в кэш процессора3 и модифицирован там",
      "Новые данные блока №5 из кэша процессора3 переданы в кэш процессора2; ОП не обновлена"}},
    {"Dragon: write miss Sm", protocolDragon, Act::Write, 4, "Sc5 | Sm5 | Sc5", 5,
     {partUpdated, partSupplied | partUpdated | partRestated, partUpdated, 0},
     {"Из кэша процессора2 блок №5 передан в кэш процессора4 и модифицирован там",
      "Новые данные блока №5 из кэша процессора4 переданы в кэши процессоров 1, 2 и 3; ОП не обновлена"}},
    {"Dragon: evict Sm one Sc", protocolDragon, Act::Evict, 2, "Sc5 | Sm5", 5,
     {partRestated, partWroteBack, 0, 0},
     {"Из кэша процессора2 удалён блок №5"}},
    {"Firefly: read miss M", protocolFirefly, Act::Read, 2, "M5", 5,
     {partSupplied | partWroteBack | partRestated, 0, 0, 0},
     {"Из кэша процессора1 блок №5 передан в кэш процессора2 и записан в ОП"}},
    {"Firefly: write hit S alone", protocolFirefly, Act::Write, 1, "S5", 5,
     {0, 0, 0, 0},
     {"В кэше процессора1 модифицирован блок №5",
      "Новые данные блока №5 из кэша процессора1 переданы в ОП; других копий нет"}},
    {"Firefly: write hit S beside", protocolFirefly, Act::Write, 1, "S5 | S5 | S5", 5,
     {0, partUpdated, partUpdated, 0},
     {"Новые данные блока №5 из кэша процессора1 переданы в кэши процессоров 2 и 3 и в ОП"}},
    {"Firefly: write miss M", protocolFirefly, Act::Write, 4, "| M5", 5,
     {0, partSupplied | partWroteBack | partUpdated | partRestated, 0, 0},
     {"Из кэша процессора2 блок №5 передан в кэш процессора4, где модифицирован, и записан в ОП",
      "Новые данные блока №5 из кэша процессора4 переданы в кэш процессора2 и в ОП"}},
};
// clang-format on

class UpdateRows : public ::testing::TestWithParam<PartsCase> {};

// Checks only the StepResult. The caches and the queue after the step are not compared here.
TEST_P(UpdateRows, PartsAndSentences) {
    const PartsCase& c = GetParam();
    Machine machine = StartingMachine(c.Protocol);
    SeedCaches(c.Before, machine);

    // The request takes the processor first, while PartsCase lists the kind first, so the fields
    // are named one by one rather than copied in order.
    const StepResult result = Step(machine, {c.Processor, c.Kind, c.Block});

    EXPECT_EQ(result.Parts, c.Parts);
    std::vector<std::string> said;
    // Only the first SentenceCount entries belong to this step, so the loop stops there and not at
    // the end of the array.
    for (std::uint8_t i = 0; i < result.SentenceCount; ++i) {
        said.emplace_back(View(result.Sentences[i]));
    }
    // Comparing whole vectors also catches a missing, extra or reordered line. Wording matters as
    // well: one receiver is written in the singular, "в кэш процессора2", several as a list, "в
    // кэши процессоров 2 и 4".
    EXPECT_EQ(said, c.Sentences);
}

INSTANTIATE_TEST_SUITE_P(Rows, UpdateRows, ::testing::ValuesIn(PartsCases), RowName());

// The longest update sentence, a two-digit block sent to three caches, fits its room whole.
TEST(UpdateSentence, TheLongestFitsWhole) {
    Machine machine = StartingMachine(protocolDragon);
    // Four copies give the writer three receivers, the most there can be with four processors, and
    // block 12 adds the second digit.
    SeedCaches("Sc12 | Sc12 | Sc12 | Sc12", machine);
    const StepResult result = Step(machine, {4, Act::Write, 12});
    // An assertion that stops the test, because the next check reads the second sentence. There
    // are two since the writer leaves Sc, which has its own line before the update's.
    ASSERT_EQ(result.SentenceCount, 2);
    // The comparison runs to the last word, the note that memory was not updated, so text cut
    // short at the end would fail here.
    EXPECT_EQ(View(result.Sentences[1]),
              "Новые данные блока №12 из кэша процессора4 переданы в кэши "
              "процессоров 1, 2 и 3; ОП не обновлена");
}

} // namespace
