// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The numbers behind a variant, the same on every platform and compiler: the
// 64-bit FNV-1a hash (Fowler, Noll and Vo's, as its authors publish it) for a
// student's seed and a template's fingerprint, and SplitMix64 (Steele, Lea
// and Flood) for the choices. Both are a few lines of integer arithmetic with
// published test values; the standard library's distributions are not
// specified closely enough to give the same lesson everywhere.
#pragma once

#include <cstdint>
#include <string_view>

std::uint64_t Fnv1a64(std::string_view bytes);

// The seed of a student's variant: the course's salt and the student's id
// number, so the same student always gets the same variant, another course
// (another salt) another one, and the teacher can make it again.
std::uint32_t StudentSeed(std::string_view salt, std::string_view id);

class VariantRandom {
  public:
    explicit VariantRandom(std::uint64_t seed) : state(seed) {}

    std::uint64_t Next();
    // 0..count-1, by the high bits (multiply and shift, no modulo bias to speak of).
    std::uint32_t Below(std::uint32_t count);

  private:
    std::uint64_t state;
};
