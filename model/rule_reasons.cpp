// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One reason per rule, in the order of the rule ids, so that the table cannot
// lose or gain a row without the ids changing with it. In a reason, "{p}"
// stands for the processor that made the step and "{o}" for the owner, the
// cache that held the block M or O.
#include "rule_reasons.h"

#include "protocol_rules.h"

#include <iterator>
#include <string_view>

namespace {

// Turns a rule id and two processor numbers into a finished Russian sentence. The table keeps one
// template per rule, and a compile-time check pins row i to rule id i + 1, so RuleReason can index
// the table directly instead of searching it. RuleReason then walks the template once, appending
// the plain stretches and the numbers in turn to a Text that it returns by value.
struct RuleReasonRow {
    // Read only by the compile-time check; the lookup goes by position.
    std::uint8_t Rule;
    std::string_view Reason;
};

// A placeholder touches the word before it, so processor 2 gives "процессор2". Rows without "{o}"
// ignore the owner argument.
constexpr RuleReasonRow Reasons[] = {
    {ruleReadHitModified,
     "Блок уже есть в кэше процессора{p} в M: чтение из своего кэша ничего не меняет"},
    {ruleReadHitExclusive,
     "Блок уже есть в кэше процессора{p} в E: чтение из своего кэша ничего не меняет"},
    {ruleReadHitShared,
     "Блок уже есть в кэше процессора{p} в S: чтение из своего кэша ничего не меняет"},
    {ruleReadMissNoCopy, "Других действительных копий нет, поэтому процессор{p} читает блок из ОП; "
                         "его единственная копия — E"},
    {ruleReadMissClean,
     "Блок есть в другом кэше в E или S: процессор{p} читает его из ОП, и все копии становятся S"},
    {ruleReadMissDirty,
     "Блок был в M у процессора{o}: процессор{o} сначала записывает блок в ОП, и обе копии "
     "становятся S"},
    {ruleWriteHitModified, "Блок уже в M у процессора{p}: запись в свой кэш ничего не меняет"},
    {ruleWriteHitExclusive,
     "Блок был в E у процессора{p}, копия единственная: запись идёт без обращения к шине, и "
     "копия становится M"},
    {ruleWriteHitShared, "Блок был в S у процессора{p}: другие копии становятся I, его копия — M; "
                         "данные по шине не передаются"},
    {ruleWriteMissNoCopy,
     "Других действительных копий нет, поэтому процессор{p} читает блок из ОП и изменяет его; его "
     "копия — M"},
    {ruleWriteMissClean, "Блок есть в другом кэше в E или S: те копии становятся I, процессор{p} "
                         "читает его из ОП и изменяет; его копия — M"},
    {ruleWriteMissDirty, "Блок был в M у процессора{o}: процессор{o} сначала записывает блок в ОП, "
                         "его копия — I, а копия процессора{p} — M"},
    {ruleEvictNotHeld, "В кэше процессора{p} нет этого блока: удалять нечего, ничего не меняется"},
    {ruleEvictModified,
     "Блок был в M у процессора{p}: перед удалением процессор{p} записывает блок в ОП"},
    {ruleEvictExclusive,
     "Блок был в E у процессора{p}: копия равна блоку в ОП, поэтому она просто удаляется"},
    {ruleEvictSharedLastTwo, "Блок был в S у процессора{p} и ещё в одном кэше: та копия остаётся "
                             "единственной и становится E"},
    {ruleEvictShared, "Блок был в S у процессора{p} и ещё в нескольких кэшах: его копия удаляется, "
                      "остальные остаются S"},
    {ruleEvictInvalid,
     "Копия блока у процессора{p} была I: она просто удаляется, другие кэши не меняются"},
    {ruleReadMissNoCopyShared, "Других действительных копий нет, поэтому процессор{p} читает блок "
                               "из ОП; его копия — S: состояния E в MSI нет"},
    {ruleEvictSharedStays,
     "Блок был в S у процессора{p}: его копия удаляется, другие копии остаются S — состояния E в "
     "MSI нет"},
    {ruleReadHitOwned,
     "Блок уже есть в кэше процессора{p} в O: чтение из своего кэша ничего не меняет"},
    {ruleReadMissModifiedOwner, "Блок был в M у процессора{o}: процессор{o} передаёт его в кэш "
                                "процессора{p}, минуя ОП; его копия — O, новая — S"},
    {ruleReadMissOwnedOwner, "Блок в O у процессора{o}: процессор{o} передаёт его в кэш "
                             "процессора{p}, минуя ОП, и остаётся O; новая копия — S"},
    {ruleWriteHitOwned, "Блок был в O у процессора{p}: другие копии становятся I, его копия — M; "
                        "данные по шине не передаются"},
    {ruleWriteMissModifiedOwner, "Блок был в M у процессора{o}: процессор{o} передаёт его в кэш "
                                 "процессора{p}, минуя ОП; его копия — I, новая — M"},
    {ruleWriteMissOwnedOwner, "Блок был в O у процессора{o}: процессор{o} передаёт его в кэш "
                              "процессора{p}, минуя ОП; другие копии — I, новая — M"},
    {ruleEvictOwned, "Блок был в O у процессора{p}: перед удалением процессор{p} записывает его в "
                     "ОП; копии в S, если есть, остаются S"},
    {ruleEvictOwnedLastShared, "Блок был в O у процессора{p}: перед удалением процессор{p} "
                               "записывает его в ОП; последняя копия в S становится E"},
    {ruleEvictSharedBesideOwner, "Блок был в S у процессора{p}, а в другом кэше — в O: его копия "
                                 "удаляется, владелец остаётся в O"},
};

// A placeholder is three chars and a uint8_t has at most three digits, so a filled-in sentence is
// never longer than its template. Checking the template against Text::Room is therefore enough to
// keep Append from cutting it. The size counts chars, not letters: a Cyrillic letter takes two in
// UTF-8.
constexpr bool OneReasonPerRuleInOrder() {
    // Compared first because the loop stops at RuleCount: it would not notice extra rows, and it
    // would index past the end of a short table.
    if (std::size(Reasons) != RuleCount) {
        return false;
    }
    for (std::uint8_t i = 0; i < RuleCount; ++i) {
        // A placeholder's digit takes less room than the placeholder.
        if (Reasons[i].Rule != i + 1 || Reasons[i].Reason.empty() ||
            Reasons[i].Reason.size() > Text::Room) {
            return false;
        }
    }
    return true;
}
// A new rule id without its row, or two rows swapped, stops the build here, so RuleReason needs no
// check of the row it picks.
static_assert(OneReasonPerRuleInOrder(), "every rule needs its one reason, in order, that fits");

} // namespace

Text RuleReason(std::uint8_t rule, std::uint8_t processor, std::uint8_t owner) {
    Text reason{};
    // Both ends are tested before indexing, since rule 0 would give index -1.
    if (rule < 1 || rule > RuleCount) {
        return reason;
    }
    const std::string_view text = Reasons[rule - 1].Reason;
    // Start of the stretch not copied yet; everything before it is already in the result.
    std::size_t start = 0;
    // The bound keeps text[at + 2] inside the template. It is written as an addition because
    // size() - 2 would wrap around for a text shorter than two chars.
    for (std::size_t at = 0; at + 2 < text.size(); ++at) {
        if (text[at] == '{' && text[at + 2] == '}' &&
            (text[at + 1] == 'p' || text[at + 1] == 'o')) {
            Append(reason, text.substr(start, at - start));
            // Both choices are uint8_t, so this picks the Append that writes decimal digits.
            Append(reason, text[at + 1] == 'p' ? processor : owner);
            start = at + 3;
            // Together with the loop's ++at this lands just past the brace. In "ab{p}c" the match
            // is at 2, start becomes 5, and at goes to 4 and then 5.
            at += 2;
        }
    }
    // The tail after the last placeholder, or the whole template if it has none. When the template
    // ends in a placeholder, start equals size() and substr gives an empty piece.
    Append(reason, text.substr(start));
    return reason;
}
