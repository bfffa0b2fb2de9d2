// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the diagram says of a step in words, in the window and on its
// picture alike: the step, the rule that ran, what the history said.
#pragma once

#include "step_light.h"

#include <QString>

#include <cstddef>

struct StepTexts {
    QString Step; // «Шаг 3 из 7 — прошлое. Процессор1 читает блок 5.»
    QString Reason;  // «Правило: …»
    QString History; // «В истории: …»
};

StepTexts TextsOf(const StepLight& light, std::size_t number, std::size_t count);

// «Шаг 3 из 7 — прошлое», «Шаг 7 из 7».
QString StepNumberWords(std::size_t number, std::size_t count);

// «Диаграмма состояний MOESI»: the diagram's name, the protocol's always in it.
QString DiagramName(std::uint8_t protocol);
