// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The end of an exercise: the score and each mistake, in words.
#include "exercise_window.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// «вы ответили «процессор1 — I», верно «нет»», the quoted answer kept on one
// line however the summary wraps.
QString Mistake(const QString& choice, const QString& answer, const QString& truth) {
    // %2 stands twice in the pattern, so this one no-break space goes on both sides of the dash:
    // «процессор1», «I» give «процессор1 — I» with no place to wrap.
    const QChar unbroken(0x00A0);
    return QStringLiteral("вы ответили «%1%2—%2%3», верно «%4»")
        .arg(choice, unbroken, answer, truth);
}

QString YesNo(bool yes) {
    return yes ? QStringLiteral("да") : QStringLiteral("нет");
}

} // namespace

// NextClick comes here only after moving past the last step, and it moves past checked steps
// alone, so each Truth read below has been filled in by StepDrawn.
void ExerciseWindow::ShowSummary() {
    const Score score = ScoreOf(exercise);
    QStringList lines{QStringLiteral("Упражнение «%1» окончено. %2.")
                          .arg(FromUtf8(exercise.Title), FromUtf8(ScoreWords(score)))};
    for (std::size_t i = 0; i < exercise.Steps.size(); ++i) {
        const ExerciseStep& step = exercise.Steps[i];
        // Skipped steps still count in i, so the number printed is the step's place in the lesson,
        // as the step page showed it.
        if (!IsAsked(step.Step) || StepRight(step)) {
            continue;
        }
        QStringList mistakes;
        for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
            if (!StateRight(step, p)) {
                mistakes << Mistake(QStringLiteral("процессор%1").arg(p),
                                    FromUtf8(ChoiceWord(step.Answer.States[p - 1])),
                                    FromUtf8(ChoiceWord(step.Truth.States[p - 1])));
            }
        }
        if (!WriteBackRight(step)) {
            // The answer is a code, not a bool: comparing with 1 keeps NoChoice (0xFF) from
            // reading as «да».
            mistakes << Mistake(QStringLiteral("запись из кэша в ОП"),
                                YesNo(step.Answer.WriteBack == 1), YesNo(step.Truth.WriteBack));
        }
        lines << QStringLiteral("Шаг %1 (%2): %3.")
                     .arg(i + 1)
                     .arg(FromUtf8(StepWords(step.Step)), mistakes.join(QStringLiteral("; ")));
    }
    // The heading is always there, so a size of 1 means that no step added a mistake.
    if (lines.size() == 1) {
        lines << QStringLiteral("Ошибок нет.");
    } else {
        lines.insert(1, QStringLiteral("Ошибки:"));
    }
    ShowText(SummaryLabel, lines.join(QLatin1Char('\n')));
    Pages->setCurrentWidget(SummaryPage);
    // Measured only now, when the new text and its page are both in place.
    FitHeight();
    SaveButton->setFocus(Qt::OtherFocusReason);
    Ask(lines.join(QLatin1Char(' ')));
}
