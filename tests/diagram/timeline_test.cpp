// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The timeline shows each past step as the batch run's JSON tells it: the
// block before and after, the caches it left, and arrows that lead from the
// one to the other; and it leaves the present as it found it.
#include "batch_capture.h"
#include "cache_notation.h"

#include "timeline.h"

#include "batch_run.h"
#include "lesson_reader.h"
#include "lesson_writer.h"
#include "step_effect.h"

#include "busy_countdown.h"
#include "machine.h"
#include "protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the JSON says of one step.
struct JsonStep {
    std::string Before; // "M - - -", as FormatBlockStates writes it; empty for a clear
    std::string After;
    std::string Caches; // its "caches" list as printed
};

// The text between `key` and the bracket that closes the list after it.
std::string ListAfter(const std::string& line, const std::string& key) {
    const std::size_t start = line.find(key);
    if (start == std::string::npos) {
        return {};
    }
    std::size_t at = start + key.size();
    int depth = 0;
    const std::size_t open = at;
    for (; at < line.size(); ++at) {
        depth += line[at] == '[' ? 1 : line[at] == ']' ? -1 : 0;
        if (depth == 0) {
            break;
        }
    }
    return line.substr(open, at + 1 - open);
}

// ["M", "-", "S", "-"] as "M - S -".
std::string Letters(const std::string& list) {
    std::string letters;
    bool within = false; // inside a state's letters: Dragon's take two
    for (const char c : list) {
        const bool letter = c != '[' && c != ']' && c != '"' && c != ',' && c != ' ';
        if (letter) {
            letters += !within && !letters.empty() ? " " : "";
            letters += c;
        }
        within = letter;
    }
    return letters;
}

// Processor p's word of "M - Sc -".
std::string WordAt(const std::string& letters, std::uint8_t p) {
    std::istringstream words(letters);
    std::string word;
    for (std::uint8_t i = 0; i < p; ++i) {
        words >> word;
    }
    return word;
}

std::vector<JsonStep> RunJson(const std::string& lesson, std::uint8_t protocol) {
    BatchOptions options;
    options.Format = BatchFormat::Json;
    options.Protocol = protocol;
    const BatchResult run =
        RunLesson(WriteLesson("protocol" + std::to_string(protocol) + ".mesi", lesson), options);
    // A lesson of random steps has nothing to check; it runs all the same.
    EXPECT_NE(run.Status, BatchRefused) << run.Err;
    const std::string& text = run.Out;
    std::vector<JsonStep> steps;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("{\"step\": ", 0) == 0) {
            steps.push_back({Letters(ListAfter(line, "\"before\": ")),
                             Letters(ListAfter(line, "\"after\": ")),
                             ListAfter(line, "\"caches\": ")});
        }
    }
    return steps;
}

// The caches as the JSON lists them: [["M5"], [], [], []].
std::string JsonCaches(const Machine& machine) {
    std::string text = "[";
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        text += p == 1 ? "[" : ", [";
        for (std::uint8_t e = 1; e <= LineCount && machine.Caches[p][e].Block != 0; ++e) {
            text += e == 1 ? "\"" : ", \"";
            text += std::string(StateLetter(machine.Caches[p][e].State)) +
                    std::to_string(machine.Caches[p][e].Block) + "\"";
        }
        text += ']';
    }
    return text + "]";
}

std::uint8_t StateOfLetter(const std::string& letters) {
    for (std::uint8_t state = csModified; state < StateCodeCount; ++state) {
        if (StateLetter(state) == letters) {
            return state;
        }
    }
    return csEmpty;
}

// Every cache the step changed took one arrow, from where the block stood
// before to where it stands after; the requester took one even when it
// stayed (a hit, a removal of no line), and so did an Owned copy that sent
// the block and stayed (its loop); nobody else took any.
void ExpectArrowsLeadFromBeforeToAfter(const StepLight& light, const JsonStep& json,
                                       const std::string& where) {
    const DiagramArrows& arrows = ArrowsOf(light.Protocol);
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        const std::uint8_t before = StateOfLetter(WordAt(json.Before, p));
        const std::uint8_t after = StateOfLetter(WordAt(json.After, p));
        const ArrowSet taken = light.Taken[p - 1];
        const bool requester = p == light.Step.Processor;
        const bool answered = p == light.Owner && before == csOwned && after == csOwned;
        if (!requester && before == after && !answered) {
            EXPECT_EQ(taken, 0u) << where << ", processor " << int(p);
            continue;
        }
        ASSERT_EQ(std::popcount(taken), 1) << where << ", processor " << int(p);
        const DiagramArrow& arrow = arrows.Arrows[std::countr_zero(taken)];
        EXPECT_EQ(arrow.Kind, requester ? ArrowKind::Own : ArrowKind::Other) << where;
        EXPECT_EQ(arrow.From, before) << where << ", processor " << int(p);
        // A removed line may leave an Invalid line of the block below it.
        const bool invalidLeft = requester && light.Step.Operation == opEvict &&
                                 arrow.To == csEmpty && after == csInvalid;
        EXPECT_TRUE(arrow.To == after || invalidLeft) << where << ", processor " << int(p);
    }
}

std::string RandomLesson(std::uint32_t seed, std::size_t count) {
    std::mt19937 random(seed);
    std::string lesson;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned processor = random() % ProcessorCount + 1;
        const unsigned kind = random() % 20;
        const unsigned block = random() % 6 + 1; // few blocks, so that copies meet
        lesson += std::to_string(processor) +
                  (kind < 8    ? " read " + std::to_string(block)
                   : kind < 15 ? " write " + std::to_string(block)
                   : kind < 19 ? " evict " + std::to_string(block)
                               : std::string(" clear")) +
                  "\n";
    }
    return lesson;
}

Lesson Read(const std::string& text) {
    Lesson lesson;
    LessonError error{};
    EXPECT_TRUE(ReadLesson(text, lesson, error)) << error.Message;
    return lesson;
}

std::vector<LessonStep> Steps(const std::string& text) {
    const Lesson lesson = Read(text);
    std::vector<LessonStep> steps;
    for (const LessonItem& item : lesson.Items) {
        if (item.Kind == ItemKind::Step) {
            steps.push_back(item.Step);
        }
    }
    return steps;
}

class PastSteps : public testing::TestWithParam<std::uint8_t> {};

TEST_P(PastSteps, ShowWhatTheJsonSaysAndLeaveThePresent) {
    const std::uint8_t protocol = GetParam();
    const std::string lesson = RandomLesson(29 + protocol, 300);
    const std::vector<JsonStep> json = RunJson(lesson, protocol);
    const std::vector<LessonStep> steps = Steps(lesson);
    ASSERT_EQ(json.size(), steps.size());

    ResetModel();
    CurrentProtocol = protocol;
    Timeline timeline;
    timeline.Start(PlayedMachine);
    StepResult outcome{};
    for (const LessonStep& step : steps) {
        RunStep(PlayedMachine, step, outcome);
        timeline.Add(step, PlayedMachine);
    }
    ASSERT_EQ(timeline.Count(), steps.size());
    // The present mid-display: a transfer on show, another waiting.
    SeedQueue("W1:5 R2:5");
    BusyTicks = ShowTicks;
    const std::string caches = DescribeCaches();

    PastStep shown{};
    for (std::size_t number = steps.size(); number >= 1; --number) {
        timeline.Show(number, shown);
        const std::string where =
            "step " + std::to_string(number) + ", " + FormatLessonStep(steps[number - 1]);
        ASSERT_EQ(shown.Number, number);
        const JsonStep& expected = json[number - 1];
        EXPECT_EQ(JsonCaches(shown.After), expected.Caches) << where;
        if (HasBlock(steps[number - 1])) {
            const std::uint8_t block = steps[number - 1].Block;
            EXPECT_EQ(FormatBlockStates({block, shown.Light.Outcome.Before}), expected.Before)
                << where;
            EXPECT_EQ(FormatBlockStates({block, shown.Light.Outcome.After}), expected.After)
                << where;
            ExpectArrowsLeadFromBeforeToAfter(shown.Light, expected, where);
        }
    }
    EXPECT_EQ(DescribeCaches(), caches);
    EXPECT_EQ(DescribeQueue(), "W1:5 R2:5");
    EXPECT_EQ(BusyTicks, ShowTicks);
    EXPECT_EQ(CurrentProtocol, protocol);
    timeline.Show(0, shown);
    EXPECT_EQ(shown.Number, 0u);
    timeline.Show(steps.size() + 1, shown);
    EXPECT_EQ(shown.Number, 0u);
    ResetModel();
}

INSTANTIATE_TEST_SUITE_P(Protocols, PastSteps,
                         testing::Values(protocolMsi, protocolMesi, protocolMoesi),
                         [](const testing::TestParamInfo<std::uint8_t>& info) {
                             return std::string(ProtocolName(info.param));
                         });

std::vector<std::string> Examples() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(MESI_EXAMPLES_DIR)) {
        if (entry.path().extension() == ".mesi") {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Every example lesson, step by step: the lit arrows against its JSON.
TEST(LitArrows, AgreeWithTheJsonOfEveryExample) {
    const std::vector<std::string> examples = Examples();
    ASSERT_FALSE(examples.empty());
    for (const std::string& name : examples) {
        std::ifstream file(std::filesystem::path(MESI_EXAMPLES_DIR) / name, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        // Under its own protocol line, MESI for a lesson without.
        const std::uint8_t own = Read(text).Protocol != 0 ? Read(text).Protocol : protocolMesi;
        const std::vector<JsonStep> json = RunJson(text, own);
        const std::vector<LessonStep> steps = Steps(text);
        ASSERT_EQ(json.size(), steps.size()) << name;
        Machine machine = StartingMachine(own);
        StepLight light{};
        for (std::size_t i = 0; i < steps.size(); ++i) {
            RunLitStep(machine, steps[i], light);
            if (HasBlock(steps[i])) {
                ExpectArrowsLeadFromBeforeToAfter(light, json[i],
                                                  name + ", step " + std::to_string(i + 1));
            }
            EXPECT_EQ(JsonCaches(machine), json[i].Caches) << name;
        }
    }
}

} // namespace
