// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What --compare prints for people: the bus transactions of each protocol in
// a table, then each step where the protocols' caches part, and the expects
// of the lesson's own protocol as the batch run gives them.
#pragma once

#include "batch_report.h"
#include "lesson_statistics.h"
#include "step_effect.h"
#include "transfer_captions.h"

#include <cstdint>
#include <span>
#include <string_view>

// One protocol's run of a step.
struct ProtocolStep {
    std::uint8_t Protocol;
    const StepResult* Outcome;
    bool Upgrade; // the step was a write on a Shared or Owned line: on the bus without data
};

class ComparisonReport : public BatchReport {
  public:
    using BatchReport::BatchReport;

    // The lesson, and the protocol whose expects are checked.
    void Begin(std::string_view lesson, std::uint8_t own) override;
    // The lesson has no expect: Begin names no protocol that checks them.
    void NoExpects() { expectless = true; }
    // A column per protocol, in the order given; then the heading of the
    // steps that differ, of which there are `differing`.
    void Table(std::span<const std::uint8_t> protocols,
               std::span<const LessonStatistics> statistics, std::uint64_t differing);
    // A step whose caches differ among the protocols: the block's states in
    // each before and after it, and what it put on the bus.
    void Differs(std::uint64_t ordinal, const LessonItem& item,
                 std::span<const ProtocolStep> sides);
    void Step(std::uint64_t, const LessonItem&, const StepResult&, const CachesExpect&) override {}
    void Expect(std::string_view lesson, const LessonItem& item, std::uint64_t step, bool held,
                std::string_view expected, std::string_view found) override;
    void End(const LessonStatistics& statistics, const ExpectTally& tally) override;

  private:
    // What the step put on the bus: its transfers, its upgrade, or nothing.
    void AppendBus(const ProtocolStep& side);

    const TransferCaptions captions;

  private:
    bool expectless = false;
};
