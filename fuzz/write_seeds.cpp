// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the fuzzer's seed corpus: each non-blank line of the seed list that
// does not start with '#' is a step list (step_notation.h), written as one file
// of its byte form into the corpus folder.
//
//   mesi_fuzz_seeds SEED_LIST CORPUS_DIR
#include "step_notation.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SEED_LIST CORPUS_DIR\n", argv[0]);
        return 2;
    }
    std::ifstream list(argv[1]);
    if (!list) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::string line;
    int written = 0;
    for (int number = 1; std::getline(list, line); ++number) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<StressStep> steps;
        std::string error;
        if (!ParseSteps(line, steps, error)) {
            std::fprintf(stderr, "%s:%d: %s\n", argv[1], number, error.c_str());
            return 1;
        }
        const std::string path = std::string(argv[2]) + "/seed-" + std::to_string(number);
        std::ofstream(path, std::ios::binary) << EncodeSteps(steps);
        ++written;
    }
    std::printf("%d seeds written to %s\n", written, argv[2]);
    return 0;
}
