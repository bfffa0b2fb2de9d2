// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "variant_seed.h"

std::uint64_t Fnv1a64(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325U;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3U;
    }
    return hash;
}

std::uint32_t StudentSeed(std::string_view salt, std::string_view id) {
    // A separator no salt or id holds keeps "ab"+"c" apart from "a"+"bc".
    std::uint64_t hash = Fnv1a64(salt);
    hash ^= 0x0A;
    hash *= 0x100000001b3U;
    for (const char c : id) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3U;
    }
    // Folded to 32 bits: a seed a teacher can read out, with the hash's whole spread.
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

std::uint64_t VariantRandom::Next() {
    state += 0x9e3779b97f4a7c15U;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9U;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebU;
    return z ^ (z >> 31);
}

std::uint32_t VariantRandom::Below(std::uint32_t count) {
    return static_cast<std::uint32_t>(((Next() >> 32) * count) >> 32);
}
