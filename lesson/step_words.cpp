// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "step_words.h"

// Joins a shared opening with the processor's number to an ending chosen by the operation;
// whatever is not a read, write or removal is worded as a clear, which names no block.
std::string StepWords(const LessonStep& step) {
    std::string words = "Процессор" + std::to_string(step.Processor);
    const std::string block = std::to_string(step.Block);
    switch (step.Operation) {
    case opRead:
        return words + " читает блок " + block;
    case opWrite:
        return words + " записывает в блок " + block;
    case opEvict:
        return words + " удаляет блок " + block + " из своего кэша";
    default:
        return words + " очищает свой кэш";
    }
}
