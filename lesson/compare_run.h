// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One lesson run under several protocols and compared: the textbook exercise
// "count the bus transactions of this stream under MSI and under MESI".
#pragma once

#include "batch_report.h"
#include "lesson_stream.h"

#include "protocol.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>

struct ComparisonOptions {
    std::array<std::uint8_t, ProtocolCount> Protocols{}; // in the order of the columns
    std::uint8_t Count = 0;                              // of them, each once
    BatchFormat Format = BatchFormat::Text;
    // --protocol: the lesson's own protocol, which a protocol line in it must
    // not contradict; 0 takes its line's, MESI for one without.
    std::uint8_t Protocol = 0;
};

// Checks the lesson as the batch run does, then runs it under each protocol,
// in constant memory however long it is. The text gives the bus transactions
// of each in a table and then every step where their caches differ, found
// by running the protocols side by side, step by step. The JSON gives, under
// each protocol's name, what --batch --protocol=P --format=json gives. The
// lesson's expects are checked in the run of its own protocol only, and the
// exit status is that run's, as the batch run's (batch_run.h).
int RunComparison(std::string_view path, const ComparisonOptions& options, std::FILE* out,
                  std::FILE* err, const std::function<void()>& betweenPasses = {});

// The same for a lesson already open, shown in messages and the report as `name`.
int RunComparisonOf(LessonBytes& lesson, std::string_view name, const ComparisonOptions& options,
                    std::FILE* out, std::FILE* err,
                    const std::function<void()>& betweenPasses = {});
