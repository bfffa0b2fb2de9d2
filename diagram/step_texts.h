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
    // «Шаг 3 из 7 — прошлое. Процессор1 читает блок 5.»
    QString Step;
    // «Правило: …»
    QString Reason;
    // «В истории: …»
    QString History;
};

// Where a step stands: its number among `Count`, and whether a later one has
// been taken since.
struct StepNumber {
    std::size_t Number;
    std::size_t Count;
    bool Past;
};

StepTexts TextsOf(const StepLight& light, StepNumber number);

// «Шаг 3 из 7 — прошлое», «Шаг 7 из 7».
QString StepNumberWords(StepNumber number);

// «Диаграмма состояний MOESI»: the diagram's name, the protocol's always in it.
QString DiagramName(std::uint8_t protocol);
