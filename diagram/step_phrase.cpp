// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "step_phrase.h"

#include "step_words.h"

#include "cache_table.h"

namespace {

// What a cache sent on the bus in the step: its write-back, or the block it
// sent into another cache.
std::string SentWords(const StepLight& light, std::uint8_t processor) {
    for (std::uint8_t i = 0; i < light.Outcome.TransferCount; ++i) {
        const Transfer& shown = light.Outcome.Transfers[i];
        if (shown.WriteFromCache != processor) {
            continue;
        }
        if (KindOf(shown) == TransferKind::WriteBack) {
            return ", запись в ОП";
        }
        if (KindOf(shown) == TransferKind::CacheToCache) {
            return ", передача в кэш процессора" + std::to_string(shown.ReadIntoCache);
        }
    }
    return {};
}

// «M → S», «остаётся M», and, when asked, what a removal on it writes back.
std::string ArrowWords(const DiagramArrow& arrow, bool withBus) {
    std::string words;
    if (arrow.From == arrow.To) {
        words = arrow.To == csEmpty ? "остаётся без строки"
                                    : "остаётся " + std::string(StateName(arrow.To));
    } else {
        words = std::string(StateName(arrow.From)) + " → " + std::string(StateName(arrow.To));
    }
    if (withBus && arrow.Kind == ArrowKind::Own && arrow.To == csEmpty && arrow.LabelCount != 0 &&
        !arrow.Labels[0].Bus.empty()) {
        words += ", " + std::string(arrow.Labels[0].Bus);
    }
    return words;
}

} // namespace

std::string_view StateName(std::uint8_t state) {
    return state == csEmpty ? std::string_view("нет строки") : StateLetter(state);
}

std::string ArrowsPhrase(const StepLight& light) {
    const DiagramArrows& arrows = ArrowsOf(light.Protocol);
    // A clear's removals write back each by its own arrow; any other step
    // says what each cache sent.
    const bool clear = light.Step.Operation == opClear;
    std::string phrase;
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        std::string said;
        for (std::uint8_t a = 1; a <= arrows.Count; ++a) {
            if ((light.Taken[p - 1] & ArrowBit(a)) != 0) {
                said += said.empty() ? "" : "; ";
                said += ArrowWords(arrows.Arrows[a], clear);
            }
        }
        if (said.empty()) {
            continue;
        }
        said += clear ? "" : SentWords(light, p);
        phrase += phrase.empty() ? "" : " ";
        phrase += "Процессор" + std::to_string(p) + ": " + said + ".";
    }
    return phrase.empty() ? "Ни один кэш не меняется." : phrase;
}

std::string BusLine(const StepLight& light) {
    if (!HasBlock(light.Step)) {
        return {};
    }
    // Only where no other cache took an arrow, nor held a copy that the step
    // left as it was (a Dragon Sc copy updated in place takes no arrow).
    const std::uint8_t requester = light.Step.Processor;
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        if (p != requester && (light.Taken[p - 1] != 0 || IsValid(light.Outcome.Before[p - 1]) ||
                               light.Outcome.Parts[p - 1] != 0)) {
            return {};
        }
    }
    // The label's notation, «PrWr / BusUpgr»: its bus transaction, if any.
    const std::string_view notation = TakenLabel(light, requester).Bus;
    const std::size_t bus = notation.find("Bus");
    if (bus == std::string_view::npos) {
        return {};
    }
    return "Шина: " + std::string(notation.substr(bus)) + " — других копий нет.";
}

std::string StepPhrase(const StepLight& light) {
    std::string phrase = StepWords(light.Step);
    if (light.Step.Operation == opClear) {
        phrase += light.Removed == 0 ? ", он уже пуст"
                                     : ": удалено строк " + std::to_string(light.Removed);
    }
    phrase += ". " + ArrowsPhrase(light);
    const std::string bus = BusLine(light);
    return bus.empty() ? phrase : phrase + " " + bus;
}
