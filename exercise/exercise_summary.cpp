// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The end of an exercise: the score and each mistake in the lesson notation.
#include "exercise_window.h"

#include "lesson_writer.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// A block's states kept on one line however the summary wraps.
QString Unbroken(const std::string& states) {
    return QString::fromStdString(states).replace(QLatin1Char(' '), QChar(0x00A0));
}

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

void ExerciseWindow::ShowSummary() {
    const Score score = ScoreOf(exercise);
    QStringList lines{QStringLiteral("Упражнение «%1» окончено. %2.")
                          .arg(FromUtf8(exercise.Title), FromUtf8(ScoreWords(score)))};
    for (std::size_t i = 0; i < exercise.Steps.size(); ++i) {
        const ExerciseStep& step = exercise.Steps[i];
        if (!IsAsked(step.Step) || StepRight(step)) {
            continue;
        }
        QString line =
            QStringLiteral("Шаг %1 (%2): ").arg(i + 1).arg(FromUtf8(StepWords(step.Step)));
        const BlockExpect answer{step.Step.Block, step.Answer.States};
        const BlockExpect truth{step.Step.Block, step.Truth.States};
        if (answer.States != truth.States) {
            line +=
                QStringLiteral("ответ %1, верно %2")
                    .arg(Unbroken(FormatBlockStates(answer)), Unbroken(FormatBlockStates(truth)));
        }
        if (!WriteBackRight(step)) {
            line +=
                (answer.States != truth.States ? QStringLiteral("; ") : QString()) +
                QStringLiteral("запись из кэш: ответ «%1», верно «%2»")
                    .arg(step.Answer.WriteBack == 1 ? QStringLiteral("да") : QStringLiteral("нет"),
                         step.Truth.WriteBack ? QStringLiteral("да") : QStringLiteral("нет"));
        }
        lines << line + QLatin1Char('.');
    }
    if (lines.size() == 1) {
        lines << QStringLiteral("Ошибок нет.");
    } else {
        lines.insert(1, QStringLiteral("Ошибки (блок в кэшах процессоров 1–4, «-» — нет строки):"));
    }
    SummaryLabel->setText(lines.join(QLatin1Char('\n')));
    Pages->setCurrentWidget(SummaryPage);
    FitHeight();
    SaveButton->setFocus(Qt::OtherFocusReason);
    AnnounceExercise(lines.join(QLatin1Char(' ')));
}
