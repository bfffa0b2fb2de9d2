// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "step_texts.h"

#include "step_phrase.h"
#include "step_words.h"

#include "protocol.h"
#include "rule_reasons.h"

#include <QStringList>

// Turns a step's StepLight and its place in the session into Russian sentences. TextsOf fills
// three separate strings: the step, led by StepNumberWords and followed by a lone bus transaction
// if BusLine gives one; the rule's reason; and the history. DiagramName stands apart and needs
// only the protocol. No state is kept here between calls.
QString StepNumberWords(StepNumber number) {
    const QString words = QStringLiteral("Шаг %1 из %2").arg(number.Number).arg(number.Count);
    return number.Past ? words + QStringLiteral(" — прошлое") : words;
}

QString DiagramName(std::uint8_t protocol) {
    const std::string_view name = ProtocolName(protocol);
    return QStringLiteral("Диаграмма состояний ") +
           QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

StepTexts TextsOf(const StepLight& light, StepNumber number) {
    StepTexts texts;
    texts.Step = StepNumberWords(number) + QStringLiteral(". ") +
                 QString::fromStdString(StepWords(light.Step)) + QLatin1Char('.');
    // An upgrade that no other copy answered shows on no arrow but the
    // requester's: the line says the bus carried it.
    if (const std::string bus = BusLine(light); !bus.empty()) {
        texts.Step += QLatin1Char(' ') + QString::fromStdString(bus);
    }
    // A clear can remove several lines, each under the rule for its own state, so one fixed
    // sentence stands in for light.Rule, which is read only for other operations.
    if (light.Step.Operation == opClear) {
        texts.Reason = QStringLiteral("Правило: строки удаляются по одной сверху, каждая "
                                      "по правилу удаления своего состояния.");
    } else {
        const Text reason =
            RuleReason(light.Rule, ValidProcessor(light.Step.Processor), light.Owner);
        texts.Reason = QStringLiteral("Правило: ") +
                       QString::fromUtf8(reason.Chars, reason.Length) + QLatin1Char('.');
    }
    QStringList sentences;
    for (std::uint8_t i = 0; i < light.Outcome.SentenceCount; ++i) {
        const Text& sentence = light.Outcome.Sentences[i];
        sentences << QString::fromUtf8(sentence.Chars, sentence.Length);
    }
    // Two sentences A and B become «В истории: A; B.»; with none, a fixed sentence keeps the field
    // from being empty.
    texts.History = sentences.isEmpty()
                        ? QStringLiteral("В истории: ничего нового.")
                        : QStringLiteral("В истории: ") + sentences.join(QStringLiteral("; ")) +
                              QLatin1Char('.');
    return texts;
}
