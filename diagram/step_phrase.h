// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The diagram in words: what a step did and the arrow each cache took, for
// the diagram's text alternative and for what a screen reader hears as the
// timeline moves. «Процессор1 читает блок 5. Процессор1: нет строки → S.
// Процессор3: M → S, запись в ОП.»
#pragma once

#include "step_light.h"

#include <string>
#include <string_view>

// "M", "O", "E", "S", "I", or «нет строки» for csEmpty.
std::string_view StateName(std::uint8_t state);

// The arrows each cache took, a sentence a cache, in the order of the
// processors: «Процессор3: M → S, запись в ОП.» A cache that took none is
// not named; a step that changed no cache says so.
std::string ArrowsPhrase(const StepLight& light);

// A bus transaction that no other cache answered, which no other arrow shows:
// «Шина: BusUpgr — других копий нет.» (an MSI write to the only S copy);
// empty where another cache took an arrow or the step used no bus.
std::string BusLine(const StepLight& light);

// The step in words, then its arrows and its lone bus transaction.
std::string StepPhrase(const StepLight& light);
