// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One variant of a template: steps chosen from the seed until every rule the
// template includes is followed and every count is within its bounds, then
// run through the batch run, whose outcomes become the variant's expects.
#pragma once

#include "lesson.h"
#include "lesson_statistics.h"
#include "variant_template.h"

#include "step.h"

#include <cstdint>
#include <string>
#include <vector>

// How many sequences of steps a seed may try before the template is refused:
// enough for any template a variant can satisfy at all (a few tries are
// usual), few enough to answer within a second.
inline constexpr std::uint32_t VariantAttempts = 2000;

struct VariantStep {
    LessonStep Step;
    std::uint8_t Rule;  // protocol_rules.h; 0 for a clear
    std::uint8_t Owner; // the processor whose M or O copy wrote back or sent, else 0
    StepResult Outcome;
};

struct Variant {
    std::uint32_t Seed = 0;
    std::vector<VariantStep> Steps;
    LessonStatistics Statistics{};
    std::string Text; // the whole lesson, with its expects
};

// The variant of the seed, the same for the same template and seed on every
// platform; false with "NAME:LINE:1: …" at the condition the search failed on
// most. It plays on machines of its own: the window's is left alone.
bool MakeVariant(const VariantTemplate& from, std::uint32_t seed, Variant& made,
                 std::string& message);

// The comment lines that name the template and the variant, which the saved
// answers keep and the grade sheet reads back.
inline constexpr std::string_view TemplateMark = "# шаблон: ";
inline constexpr std::string_view FingerprintMark = "# отпечаток шаблона: ";
inline constexpr std::string_view SeedMark = "# вариант: ";

// The fingerprint as it is written, 16 hexadecimal digits.
std::string FingerprintText(std::uint64_t fingerprint);
