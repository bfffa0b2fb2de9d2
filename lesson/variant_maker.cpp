// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "variant_maker.h"

#include "batch_report.h"
#include "batch_run.h"
#include "lesson_writer.h"
#include "rule_names.h"
#include "step_effect.h"
#include "variant_seed.h"

#include "machine.h"
#include "protocol.h"
#include "protocol_rules.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// Keeps what the batch run says of each step: the outcome and the caches,
// from which the expects are written, and the totals.
class VariantReport final : public BatchReport {
  public:
    explicit VariantReport(std::FILE* out) : BatchReport(out) {}
    void Begin(std::string_view, std::uint8_t) override {}
    void Step(std::uint64_t, const LessonItem& item, const StepResult& outcome,
              const CachesExpect& caches) override {
        Outcomes.push_back(outcome);
        Expects += FormatLessonStep(item.Step) + "\n";
        if (item.Step.Operation == opClear) {
            Expects += FormatCachesExpect(caches) + "\n";
            return;
        }
        Expects += FormatBlockExpect(BlockExpect{item.Step.Block, outcome.After}) + "\n";
        Expects += FormatWriteBackExpect(WroteBack(outcome)) + "\n";
        Expects += FormatBusExpect(BusOf(outcome)) + "\n";
    }
    void Expect(std::string_view, const LessonItem&, std::uint64_t, bool, std::string_view,
                std::string_view) override {}
    void End(const LessonStatistics& statistics, const ExpectTally&) override {
        Statistics = statistics;
    }

    std::vector<StepResult> Outcomes;
    std::string Expects;
    LessonStatistics Statistics{};
};

std::uint64_t Invalidations(const LessonStatistics& statistics) {
    std::uint64_t sum = 0;
    for (const ProcessorStatistics& processor : statistics.Processors) {
        sum += processor.Invalidated;
    }
    return sum;
}

bool Within(const CountBound& bound, std::uint64_t count) {
    return count >= bound.Least && count <= bound.Most;
}

struct Candidate {
    LessonStep Step;
    std::uint8_t Rule;
    std::uint8_t Owner;
};

bool Holds(const CachesExpect& caches, std::uint8_t processor) {
    return caches.Caches[processor - 1].Count != 0;
}

// The rule and owner a step would take on the machine as it stands, from the
// step itself, run on a copy.
Candidate Tried(const Machine& machine, const LessonStep& step, StepResult& result) {
    Machine copy = machine;
    RunStep(copy, step, result);
    return {step, result.Rule, result.Owner};
}

// The steps the machine allows from here: a removal of a block the cache does
// not hold, or a clear of an empty cache, shows nothing and is left out
// unless the template asks for it.
std::vector<Candidate> Candidates(const VariantTemplate& from, const Machine& machine,
                                  bool notHeldWanted) {
    std::vector<Candidate> candidates;
    const CachesExpect caches = ObserveCaches(machine);
    StepResult result{};
    for (const std::uint8_t p : from.Processors) {
        for (const std::uint8_t op : from.Operations) {
            if (op == opClear) {
                if (Holds(caches, p)) {
                    candidates.push_back({{p, opClear, 0}, 0, 0});
                }
                continue;
            }
            for (const std::uint8_t b : from.Blocks) {
                const Candidate candidate = Tried(machine, {p, op, b}, result);
                if (op == opEvict && candidate.Rule == ruleEvictNotHeld && !notHeldWanted) {
                    continue;
                }
                candidates.push_back(candidate);
            }
        }
    }
    return candidates;
}

bool Wanted(const std::vector<std::uint8_t>& wanted, std::uint8_t rule) {
    return std::find(wanted.begin(), wanted.end(), rule) != wanted.end();
}

// The candidates after which some step follows a wanted rule, each tried on
// a copy of the machine.
std::vector<Candidate> Preparing(const VariantTemplate& from, const Machine& machine,
                                 const std::vector<Candidate>& all,
                                 const std::vector<std::uint8_t>& wanted, bool notHeldWanted) {
    std::vector<Candidate> preparing;
    StepResult outcome{};
    for (const Candidate& candidate : all) {
        Machine after = machine;
        RunStep(after, candidate.Step, outcome);
        for (const Candidate& next : Candidates(from, after, notHeldWanted)) {
            if (Wanted(wanted, next.Rule)) {
                preparing.push_back(candidate);
                break;
            }
        }
    }
    return preparing;
}

// What an attempt fell short of: the template's line that says it.
struct Shortfall {
    std::uint32_t Line;
    std::string What;
};

std::string BoundWords(const CountBound& bound) {
    return bound.Least == bound.Most
               ? std::to_string(bound.Least)
               : "от " + std::to_string(bound.Least) + " до " + std::to_string(bound.Most);
}

// One sequence of steps from the random numbers; empty `failed` when it
// satisfies the template.
std::vector<VariantStep> Attempt(const VariantTemplate& from, VariantRandom& random,
                                 Shortfall& failed) {
    Machine machine = StartingMachine(from.Protocol);
    std::vector<std::uint8_t> wanted;
    for (const TemplateRule& rule : from.Rules) {
        if (std::find(wanted.begin(), wanted.end(), rule.Rule) == wanted.end()) {
            wanted.push_back(rule.Rule);
        }
    }
    const bool notHeldWanted =
        std::find(wanted.begin(), wanted.end(), ruleEvictNotHeld) != wanted.end();
    std::vector<VariantStep> steps;
    LessonStatistics statistics{};
    for (std::uint8_t i = 0; i < from.Steps; ++i) {
        const std::vector<Candidate> all = Candidates(from, machine, notHeldWanted);
        if (all.empty()) {
            failed = {from.StepsLine, "шаги, которые что-то меняют"};
            return {};
        }
        std::vector<Candidate> useful;
        for (const Candidate& candidate : all) {
            if (std::find(wanted.begin(), wanted.end(), candidate.Rule) != wanted.end()) {
                useful.push_back(candidate);
            }
        }
        // A rule still wanted is taken half the time, and always once the
        // steps left are only enough for the rules left; otherwise, half the
        // time, a step after which one is at hand (a write that makes the M
        // copy a later read finds).
        const bool urgent = static_cast<std::size_t>(from.Steps - i) <= wanted.size();
        bool take = !useful.empty() && (urgent || random.Below(2) == 0);
        if (useful.empty() && !wanted.empty() && random.Below(2) == 0) {
            useful = Preparing(from, machine, all, wanted, notHeldWanted);
            take = !useful.empty();
        }
        const std::vector<Candidate>& pool = take ? useful : all;
        const Candidate chosen = pool[random.Below(static_cast<std::uint32_t>(pool.size()))];
        VariantStep step{chosen.Step, chosen.Rule, chosen.Owner, {}};
        RunStep(machine, step.Step, step.Outcome);
        CountStep(statistics, step.Step, step.Outcome);
        wanted.erase(std::remove(wanted.begin(), wanted.end(), chosen.Rule), wanted.end());
        steps.push_back(step);
    }
    if (!wanted.empty()) {
        for (const TemplateRule& rule : from.Rules) {
            if (rule.Rule == wanted.front()) {
                failed = {rule.Line, "шаг по правилу «" + std::string(RuleName(rule.Rule)) + "»"};
                break;
            }
        }
        return {};
    }
    const struct {
        const CountBound& Bound;
        std::uint64_t Count;
        std::string_view What;
    } counts[] = {
        {from.WriteBacks, statistics.Bus.WriteBacks, "записей в ОП"},
        {from.Invalidations, Invalidations(statistics), "аннулированных копий"},
        {from.CacheToCache, statistics.Bus.CacheToCache, "передач из кэша в кэш"},
    };
    for (const auto& count : counts) {
        if (!Within(count.Bound, count.Count)) {
            failed = {count.Bound.Line, std::string(count.What) + ": " + BoundWords(count.Bound)};
            return {};
        }
    }
    failed = {};
    return steps;
}

} // namespace

std::string FingerprintText(std::uint64_t fingerprint) {
    std::string text(16, '0');
    for (std::size_t i = 16; i-- > 0; fingerprint >>= 4) {
        text[i] = "0123456789abcdef"[fingerprint & 15];
    }
    return text;
}

bool MakeVariant(const VariantTemplate& from, std::uint32_t seed, Variant& made,
                 std::string& message) {
    made = Variant{};
    made.Seed = seed;
    // Each attempt has numbers of its own, so a seed's variant does not
    // depend on how the earlier attempts used theirs.
    std::vector<Shortfall> shortfalls;
    for (std::uint32_t attempt = 0; attempt < VariantAttempts && made.Steps.empty(); ++attempt) {
        VariantRandom random((std::uint64_t{seed} << 32) | attempt);
        Shortfall failed{};
        made.Steps = Attempt(from, random, failed);
        if (made.Steps.empty()) {
            shortfalls.push_back(failed);
        }
    }
    if (made.Steps.empty()) {
        // The condition most attempts fell short of is the one to name.
        const Shortfall* worst = &shortfalls.front();
        std::size_t most = 0;
        for (const Shortfall& one : shortfalls) {
            const std::size_t times = static_cast<std::size_t>(
                std::count_if(shortfalls.begin(), shortfalls.end(),
                              [&](const Shortfall& other) { return other.Line == one.Line; }));
            if (times > most) {
                most = times;
                worst = &one;
            }
        }
        message = from.Name + ":" + std::to_string(worst->Line) + ":1: за " +
                  std::to_string(VariantAttempts) + " попыток не найдено варианта из " +
                  std::to_string(from.Steps) + " шагов с условием этой строки (" + worst->What +
                  "): ослабьте его или добавьте шагов, процессоров или блоков";
        return false;
    }
    std::string steps = FormatProtocolLine(from.Protocol) + "\n";
    for (const VariantStep& step : made.Steps) {
        steps += FormatLessonStep(step.Step) + "\n";
    }
    // The expects are the batch run's: what it finds is what a teacher's
    // --batch of the variant will find.
    TextBytes bytes(steps);
    VariantReport report(stderr);
    const int status =
        RunCheckedLessonOf(bytes, from.Name, 0, stderr, {},
                           [&](LessonFile& copy, std::string_view name, std::uint8_t own) {
                               return RunCheckedCopy(copy, name, 0, own, report, false, stderr);
                           });
    if (status == BatchRefused || report.Outcomes.size() != made.Steps.size()) {
        message = from.Name + ": вариант " + std::to_string(seed) + " не удалось выполнить";
        return false;
    }
    for (std::size_t i = 0; i < made.Steps.size(); ++i) {
        made.Steps[i].Outcome = report.Outcomes[i];
    }
    made.Statistics = report.Statistics;
    made.Text = "# Вариант " + std::to_string(seed) + " шаблона «" + from.Title + "»\n" +
                std::string(TemplateMark) + from.Title + "\n" + std::string(FingerprintMark) +
                FingerprintText(from.Fingerprint) + "\n" + std::string(SeedMark) +
                std::to_string(seed) + "\n" + FormatProtocolLine(from.Protocol) + "\n" +
                report.Expects;
    return true;
}
