// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Variants of a template: the same seed gives the same lesson everywhere,
// every variant keeps its template's rules and bounds when it is run, seeds
// spread, and a template that contradicts itself is refused at its line.
#include "batch_capture.h"
#include "row_name.h"

#include "rule_names.h"
#include "step_effect.h"
#include "variant_maker.h"
#include "variant_run.h"
#include "variant_seed.h"

#include "machine.h"
#include "played_machine.h"
#include "protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace {

using row_printing::PrintTo;

std::string Template(const std::string& name) {
    return std::string(MESI_EXAMPLES_DIR) + "/templates/" + name;
}

// Parses a template given as text. The name "t.template" is what error messages begin with. The
// check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value; on failure the parser's message is printed.
VariantTemplate Read(const std::string& text) {
    VariantTemplate read;
    std::string message;
    EXPECT_TRUE(ReadTemplate(text, "t.template", read, message)) << message;
    return read;
}

TEST(VariantNumbers, AreThePublishedOnes) {
    // FNV-1a's and SplitMix64's own test values: the same on every platform.
    EXPECT_EQ(Fnv1a64(""), 0xcbf29ce484222325U);
    EXPECT_EQ(Fnv1a64("a"), 0xaf63dc4c8601ec8cU);
    EXPECT_EQ(Fnv1a64("foobar"), 0x85944171f73967e8U);
    // Two draws from one generator are compared, so the test covers the step from one state to the
    // next as well as the first output.
    VariantRandom random(0);
    EXPECT_EQ(random.Next(), 0xe220a8397b1dcdafU);
    EXPECT_EQ(random.Next(), 0x6e789e6aa1b965f4U);
    // A student's seed keeps the salt and the id apart, and depends on both.
    EXPECT_NE(StudentSeed("ab", "c"), StudentSeed("a", "bc"));
    // The same id under another salt must give another seed.
    EXPECT_NE(StudentSeed("осень", "1001"), StudentSeed("весна", "1001"));
    EXPECT_EQ(StudentSeed("осень", "1001"), StudentSeed("осень", "1001"));
}

TEST(Variant, FixedSeedGivesFixedLesson) {
    // Small enough to trace by hand. Processor 1 writes block 5 and holds it as M; processor 2
    // then reads it from that owner, which satisfies the include line and leaves O and S with the
    // transfer C1>2. Evicting the O copy writes it back as W1 and leaves the last copy as E.
    const VariantTemplate from = Read("template Промах\nprotocol moesi\nsteps 3\nprocessors 1 2\n"
                                      "blocks 5\ninclude read-miss-modified-owner\n");
    Variant made;
    std::string message;
    ASSERT_TRUE(MakeVariant(from, 7, made, message)) << message;
    // Written out, not computed: the same bytes on every platform and compiler.
    EXPECT_EQ(made.Text, "# Вариант 7 шаблона «Промах»\n"
                         "# шаблон: Промах\n"
                         "# отпечаток шаблона: 3b368cc5d499ee5e\n"
                         "# вариант: 7\n"
                         "protocol moesi\n"
                         "1 write 5\n"
                         "expect block 5: M - - -\n"
                         "expect writeback: no\n"
                         "expect bus: R1\n"
                         "2 read 5\n"
                         "expect block 5: O S - -\n"
                         "expect writeback: no\n"
                         "expect bus: C1>2\n"
                         "1 evict 5\n"
                         "expect block 5: - E - -\n"
                         "expect writeback: yes\n"
                         "expect bus: W1\n");
    // A second call with the same template and seed must repeat the text, so nothing may carry
    // over from the first call into the second.
    Variant again;
    ASSERT_TRUE(MakeVariant(from, 7, again, message));
    EXPECT_EQ(again.Text, made.Text);
}

// Replays the variant's steps on a machine of its own, the rule of each as the step took it.
std::set<std::uint8_t> RulesFollowed(const Variant& variant, std::uint8_t protocol) {
    // The rule a step follows depends on what earlier steps left in the caches, so the replay
    // starts from a fresh machine in the template's protocol and runs the steps in order.
    Machine machine = StartingMachine(protocol);
    std::set<std::uint8_t> rules;
    for (const VariantStep& step : variant.Steps) {
        const StepResult result = RunStep(machine, step.Step);
        // A clear can remove several lines in one step, so its result is not counted among the
        // rules followed.
        if (step.Step.Operation != opClear) {
            rules.insert(result.Rule);
        }
    }
    return rules;
}

class ExampleTemplate : public testing::TestWithParam<std::string> {};

// Takes each of 60 seeds through three checks: the batch run confirms the expect lines written
// into the text, a replay collects the rules that were followed, and the variant's own statistics
// are held against the template's bounds.
TEST_P(ExampleTemplate, EveryVariantRunsAndKeepsItsRulesAndBounds) {
    VariantTemplate from;
    std::string message;
    ASSERT_TRUE(LoadTemplate(Template(GetParam()), from, message)) << message;
    for (std::uint32_t seed = 0; seed < 60; ++seed) {
        Variant made;
        ASSERT_TRUE(MakeVariant(from, seed, made, message)) << message;
        ASSERT_EQ(made.Steps.size(), from.Steps);
        // The batch run of the variant holds every expect it wrote.
        const BatchResult run =
            RunLesson(WriteLesson("variant.mesi", made.Text), BatchFormat::Text);
        // Stops at the first seed that fails, with the lesson and the batch errors in the message,
        // so the failing variant can be read without making it again.
        ASSERT_EQ(run.Status, BatchHeld) << "seed " << seed << "\n" << made.Text << run.Err;
        const std::set<std::uint8_t> rules = RulesFollowed(made, from.Protocol);
        for (const TemplateRule& rule : from.Rules) {
            // An included rule has to be followed at least once. Rules the template does not
            // include may appear in the lesson too.
            EXPECT_TRUE(rules.count(rule.Rule)) << "seed " << seed << ": " << RuleName(rule.Rule);
        }
        const LessonStatistics& counts = made.Statistics;
        // The statistics count invalidations per processor while the template bounds their total,
        // so they are added up before the comparison.
        std::uint64_t invalidated = 0;
        for (const ProcessorStatistics& p : counts.Processors) {
            invalidated += p.Invalidated;
        }
        // Both ends of a bound are allowed values: a template line such as "cache-to-cache 1..2"
        // accepts one transfer or two.
        EXPECT_GE(counts.Bus.WriteBacks, from.WriteBacks.Least) << seed;
        EXPECT_LE(counts.Bus.WriteBacks, from.WriteBacks.Most) << seed;
        EXPECT_GE(invalidated, from.Invalidations.Least) << seed;
        EXPECT_LE(invalidated, from.Invalidations.Most) << seed;
        EXPECT_GE(counts.Bus.CacheToCache, from.CacheToCache.Least) << seed;
        EXPECT_LE(counts.Bus.CacheToCache, from.CacheToCache.Most) << seed;
        for (const VariantStep& step : made.Steps) {
            EXPECT_TRUE(
                std::count(from.Processors.begin(), from.Processors.end(), step.Step.Processor));
            // A clear acts on the whole cache and names no block, so the list of blocks is not
            // applied to it. Its processor must still be one the template lists.
            EXPECT_TRUE(step.Step.Operation == opClear ||
                        std::count(from.Blocks.begin(), from.Blocks.end(), step.Step.Block));
        }
    }
}

// Lists the files of the templates directory, so a template added there is tested without a change
// here. The order in which a directory is iterated is unspecified; sorting keeps the order of the
// tests stable.
std::vector<std::string> ExampleTemplates() {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(MESI_EXAMPLES_DIR) + "/templates")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// gtest accepts only letters, digits and underscores in a parameter's name and needs the names to
// be unique. The file name is therefore cut at its first dot, which turns "mesi.template" into
// "mesi", and hyphens become underscores. Two templates that differ only after the first dot would
// clash.
INSTANTIATE_TEST_SUITE_P(Examples, ExampleTemplate, testing::ValuesIn(ExampleTemplates()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(Variant, SeedsSpread) {
    VariantTemplate from;
    std::string message;
    ASSERT_TRUE(LoadTemplate(Template("mesi.template"), from, message)) << message;
    std::set<std::string> lessons;
    // The bound below works out to 500 * 99 / 100 = 495 different lessons, so up to five of the
    // 500 may be repeats.
    constexpr std::uint32_t Seeds = 500;
    for (std::uint32_t seed = 0; seed < Seeds; ++seed) {
        Variant made;
        // The product wraps modulo 2^32. The multiplier is odd, so different values of seed still
        // give different products, now scattered over the whole range instead of lying side by
        // side.
        ASSERT_TRUE(MakeVariant(from, seed * 2654435761U, made, message)) << message;
        // The comment lines at the top carry the variant's number and would make every text
        // unique. Comparing from the word "protocol" on leaves the lesson itself.
        lessons.insert(made.Text.substr(made.Text.find("protocol")));
    }
    // A class of 30 shares hardly a lesson: at most one repeat in a hundred seeds.
    EXPECT_GE(lessons.size(), Seeds * 99 / 100);
}

struct RefusedCase {
    const char* Name;
    const char* Text;
    // The whole message, compared exactly, beginning with file, line and column counted from 1. In
    // "include read-hit-e" the rule starts at column 9, after the eight characters of "include ".
    // Where the line as a whole is at fault, the column is 1.
    const char* Message;
};

const RefusedCase RefusedCases[] = {
    {"a rule the protocol lacks", "template X\nprotocol msi\nsteps 3\ninclude read-hit-e\n",
     "t.template:4:9: в протоколе MSI нет правила «read-hit-e»"},
    {"more rules than steps",
     "template X\nsteps 2\ninclude read-hit-m\ninclude write-hit-s\ninclude evict-m\n",
     "t.template:5:1: правил уже больше, чем шагов (2 в строке 2): каждый шаг следует одному "
     "правилу"},
    {"more write-backs than steps", "template X\nsteps 3\nwritebacks 5\n",
     "t.template:3:1: в варианте из 3 шагов по протоколу MESI записей в ОП не больше 3, а шаблон "
     "требует не меньше 5"},
    {"cache to cache under MESI", "template X\nsteps 3\ncache-to-cache 1..2\n",
     "t.template:3:1: в варианте из 3 шагов по протоколу MESI передач из кэша в кэш не больше 0, "
     "а шаблон требует не меньше 1"},
    {"a rule of an operation left out",
     "template X\nsteps 3\noperations read write\ninclude evict-m\n",
     "t.template:4:9: правило «evict-m» — это операция evict, а строка operations в строке 3 её "
     "не называет"},
    {"bounds upside down", "template X\nsteps 4\nwritebacks 3..1\n",
     "t.template:3:12: нижняя граница 3 больше верхней 1"},
    {"an unknown rule", "template X\nsteps 4\ninclude raed-hit-m\n",
     "t.template:3:9: ожидалось имя правила, например read-miss-modified-copy (docs/lessons.md "
     "перечисляет все), найдено «raed-hit-m»"},
    {"no template line", "# a lesson\nsteps 2\n",
     "t.template:2:1: ожидалась строка template и название шаблона, найдено «steps»"},
    {"no steps line", "template X\n",
     "t.template:1:1: в шаблоне нет строки steps: сколько шагов "
     "в варианте"},
    {"too many steps", "template X\nsteps 99\n",
     "t.template:2:7: ожидалось число шагов от 1 до 40, найдено «99»"},
    {"a block past 12", "template X\nsteps 3\nblocks 1 13\n",
     "t.template:3:10: ожидался номер блока от 1 до 12, найдено «13»"},
    {"a second steps line", "template X\nsteps 3\nsteps 4\n",
     "t.template:3:1: строка steps уже есть в строке 2: в шаблоне она одна"},
    {"Windows-1251", "template \xcf\xf0\xee\xec\xe0\xf5\nsteps 3\n",
     "t.template:1:10: ожидался текст в кодировке UTF-8, найден байт 0xCF: сохраните шаблон в "
     "кодировке UTF-8"},
};

class RefusedTemplate : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTemplate, NamesItsLine) {
    VariantTemplate read;
    std::string message;
    EXPECT_FALSE(ReadTemplate(GetParam().Text, "t.template", read, message));
    EXPECT_EQ(message, GetParam().Message);
}

INSTANTIATE_TEST_SUITE_P(Templates, RefusedTemplate, testing::ValuesIn(RefusedCases), RowName());

TEST(Variant, NoSeedSatisfyingTheTemplateIsAnErrorAtItsLine) {
    // One processor never finds a copy in another cache.
    const VariantTemplate from =
        Read("template X\nsteps 2\nprocessors 1\ninclude read-miss-clean-copy\n");
    Variant made;
    std::string message;
    EXPECT_FALSE(MakeVariant(from, 1, made, message));
    EXPECT_EQ(message, "t.template:4:1: за 2000 попыток не найдено варианта из 2 шагов с условием "
                       "этой строки (шаг по правилу «read-miss-clean-copy»): ослабьте его или "
                       "добавьте шагов, процессоров или блоков");
}

// PlayedMachine is shared state. It is given a line worth losing, block 9 modified by processor 3,
// and the variant is made for MOESI, so a change to either the caches or the protocol would be
// noticed.
TEST(Variant, LeavesTheWindowsMachineAsItWas) {
    PlayedMachine = StartingMachine(protocolMesi);
    RunStep(PlayedMachine, {3, opWrite, 9});
    const CachesExpect before = ObserveCaches(PlayedMachine);
    Variant made;
    std::string message;
    ASSERT_TRUE(MakeVariant(Read("template X\nprotocol moesi\nsteps 5\n"), 3, made, message));
    EXPECT_EQ(ObserveCaches(PlayedMachine), before);
    EXPECT_EQ(PlayedMachine.Protocol, protocolMesi);
    // Hands the shared machine on empty and in MESI to whatever test runs next.
    PlayedMachine = StartingMachine(protocolMesi);
}

TEST(StudentId, TakesWhatACsvCellAndAFileNameHold) {
    std::string message;
    EXPECT_TRUE(CheckStudentId("2026-ИВТ-17_a.b", message));
    // Besides the empty id, these are characters that separate or quote cells and rows in a table,
    // the space, and the slash that separates directories in a path.
    for (const char* bad : {"", "a,b", "a b", "a;b", "a/b", "a\"b", "a\nb"}) {
        EXPECT_FALSE(CheckStudentId(bad, message)) << bad;
    }
    // The message counts bytes from 1: "1" and "2" come first, so the space is byte 3.
    ASSERT_FALSE(CheckStudentId("12 345", message));
    EXPECT_EQ(message, "в номере студента «12 345» недопустимый знак « » (в 3-м байте): "
                       "номер идёт в таблицу оценок и в имя файла, в нём могут быть только буквы, "
                       "цифры, «-», «_» и «.»");
}

} // namespace
