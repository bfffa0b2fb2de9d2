// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "step_effect.h"

#include "cache_table.h"

// Turns a lesson step into a request to the model, runs it, and reads the outcome back in the form
// the lesson's expects use. States and lines come from the machine after the step, transfers from
// its StepResult. An operation other than write, evict or clear becomes a read, and a clear
// carries block 0.
Request RequestOf(const LessonStep& step) {
    switch (step.Operation) {
    case opWrite:
        return {step.Processor, Act::Write, step.Block};
    case opEvict:
        return {step.Processor, Act::Evict, step.Block};
    case opClear:
        return {step.Processor, Act::Clear, 0};
    default:
        return {step.Processor, Act::Read, step.Block};
    }
}

StepResult RunStep(Machine& machine, const LessonStep& step) {
    StepResult result{};
    RunStep(machine, step, result);
    return result;
}

void RunStep(Machine& machine, const LessonStep& step, StepResult& result) {
    Step(machine, RequestOf(step), result);
    // Step has filled the result by now, and BusOf and WroteBack read the transfers from there,
    // not from the machine.
    Settle(machine);
}

BlockExpect ObserveBlock(const Machine& machine, std::uint8_t block) {
    return {block, BlockStates(machine.Caches, block)};
}

CachesExpect ObserveCaches(const Machine& machine) {
    CachesExpect seen{};
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        CacheExpect& cache = seen.Caches[p - 1];
        // The copy ends at the first line whose block is 0: blocks 5 and 3 followed by 0 give a
        // Count of 2.
        for (std::uint8_t e = 1; e <= LineCount && machine.Caches[p][e].Block != 0; ++e) {
            cache.Lines[cache.Count++] = machine.Caches[p][e];
        }
    }
    return seen;
}

BusExpect BusOf(const StepResult& result) {
    BusExpect bus{};
    for (std::uint8_t i = 0; i < result.TransferCount && i < QueueCapacity; ++i) {
        const Transfer& shown = result.Transfers[i];
        bus.Transfers[bus.Count++] = {shown.WriteFromCache, shown.ReadIntoCache};
    }
    return bus;
}

bool WroteBack(const StepResult& result) {
    for (std::uint8_t i = 0; i < result.TransferCount && i < QueueCapacity; ++i) {
        if (KindOf(result.Transfers[i]) == TransferKind::WriteBack) {
            return true;
        }
    }
    return false;
}
