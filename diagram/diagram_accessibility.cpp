// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader says for each control of the diagram window; the
// diagram's text alternative, which changes with the step on show; and the
// phrase heard as the timeline moves, through the main window's announcer,
// so that the windows never speak over each other. A new step at the present
// is not said here: the main window says it already.
#include "diagram_window.h"

#include "caches_view.h"
#include "diagram_view.h"
#include "status_line.h"
#include "step_phrase.h"
#include "step_texts.h"
#include "timeline_strip.h"

#include "phrase_gathering.h"

#include "protocol.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// «Блок 5: P1 — S, P2 — нет строки, P3 — S, P4 — нет строки.»
QString MarkerWords(const StepLight& light) {
    if (!HasBlock(light.Step)) {
        return {};
    }
    QStringList markers;
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        markers << QStringLiteral("P%1 — %2")
                       .arg(p)
                       .arg(FromUtf8(StateName(light.Outcome.After[p - 1])));
    }
    return QStringLiteral("Блок %1: %2.")
        .arg(light.Step.Block)
        .arg(markers.join(QStringLiteral(", ")));
}

} // namespace

// Labels whose text changes are named by their text, as Qt names a label;
// their description says what they are.
void DiagramWindow::SetAccessibleNames() {
    setAccessibleName(QStringLiteral("Диаграмма состояний"));
    setAccessibleDescription(QStringLiteral(
        "Диаграмма состояний протокола: стрелки последнего шага выделены, под ней лента всех "
        "шагов; клавиши Влево и Вправо — шаг назад и вперёд, Home и End — первый и последний"));
    StepLabel->setAccessibleDescription(QStringLiteral("Шаг"));
    ReasonLabel->setAccessibleDescription(QStringLiteral("Правило"));
    HistoryLabel->setAccessibleDescription(QStringLiteral("История шага"));
    Caches->setAccessibleName(QStringLiteral("Кэши после шага"));
    BackButton->setAccessibleName(QStringLiteral("Назад, к предыдущему шагу"));
    BackButton->setAccessibleDescription(QStringLiteral("Клавиша Влево"));
    ForwardButton->setAccessibleName(QStringLiteral("Вперёд, к следующему шагу"));
    ForwardButton->setAccessibleDescription(QStringLiteral("Клавиша Вправо"));
    Strip->setAccessibleName(QStringLiteral("Лента шагов"));
    Slider->setAccessibleName(QStringLiteral("Шаг на ленте"));
    Slider->setAccessibleDescription(QStringLiteral("Home — первый шаг, End — последний"));
    ViewChoice->setAccessibleName(QStringLiteral("Какие стрелки показаны"));
    ViewChoice->setAccessibleDescription(
        QStringLiteral("Все стрелки, только свои операции процессора, только его ответы на "
                       "шаги других процессоров или только стрелки показанного шага, крупно; "
                       "клавиши Вверх и Вниз"));
    SaveButton->setAccessibleName(QStringLiteral("Сохранить рисунок диаграммы"));
    SaveButton->setAccessibleDescription(QStringLiteral("PNG вдвое крупнее окна; для слайдов"));
    SaveStatusLabel->setAccessibleDescription(QStringLiteral("Сохранение"));
}

QString DiagramWindow::TextAlternative() const {
    if (current == 0) {
        return QStringLiteral("Шагов пока нет.");
    }
    return StepNumberWords(NumberOf(current)) + QStringLiteral(". ") +
           QString::fromStdString(StepPhrase(shown.Light)) + QLatin1Char(' ') +
           MarkerWords(shown.Light);
}

void DiagramWindow::DescribeShown() {
    View->setAccessibleDescription(TextAlternative().trimmed());
    if (current != 0) {
        Strip->setAccessibleDescription(
            StepNumberWords({NumberOf(current).Number, NumberOf(current).Count, false}));
    } else if (formerProtocol != 0) {
        Strip->setAccessibleDescription(RestartWords(formerProtocol, timeline.Protocol()));
    } else {
        Strip->setAccessibleDescription(QStringLiteral("Шагов пока нет"));
    }
}

// «Шаг 3 из 7. Процессор1 читает блок 5. Процессор1: нет строки → S.
// Процессор3: M → S, запись в ОП.»
void DiagramWindow::AnnounceShown() {
    if (current == 0) {
        return;
    }
    AnnounceBeside(StepNumberWords({NumberOf(current).Number, NumberOf(current).Count, false}) +
                   QStringLiteral(". ") + QString::fromStdString(StepPhrase(shown.Light)));
}
