// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A question bank for Moodle from a template: one category named for it and
// a Cloze question for each of N different variants, in Moodle's XML format.
// A question says each step in the program's words and asks, for each
// processor, its state of the block after the step, whether the step wrote
// back, and how many transfers it put on the bus; its general feedback gives
// each step's rule.
#pragma once

#include "variant_maker.h"
#include "variant_template.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// More questions than any quiz draws from; a bound on the work and the output.
inline constexpr std::uint32_t MaxBankQuestions = 10000;

// One question of the variant, as a <question> element.
std::string MoodleQuestion(const VariantTemplate& from, const Variant& variant);

// --moodle=N TEMPLATE: the whole file on `out` in one write, or nothing and
// the reason on `err`. Variants of seeds 1, 2, … that repeat the steps of an
// earlier one are passed over; a template with fewer than N different
// variants among the first 4N seeds is refused.
int WriteMoodleBank(std::string_view path, std::uint32_t count, std::FILE* out, std::FILE* err);
