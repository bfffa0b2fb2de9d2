// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader says for each control of the exercise window, and the
// phrases it hears as the exercise goes on: they go through the main window's
// announcer, so that the two windows never speak over each other.
#include "exercise_window.h"

#include "announcer.h"
#include "form1.h"

#include <QButtonGroup>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

void AnnounceExercise(const QString& phrase) {
    if (Form1 == nullptr) {
        return;
    }
    if (Announcer* announcer = FindAnnouncer(Form1)) {
        announcer->Speak(phrase);
    }
}

QString NextDescription() {
    return QStringLiteral("К следующему шагу; клавиша Enter");
}

// A screen reader says the window's description as the window becomes active,
// and cuts off whatever was announced just before: at the exercise's opening,
// the first step. So the description always holds what the page asks now.
// Said before the window has first become active, as the first step is at
// the exercise's opening, a phrase may be lost: Orca 48 says neither that
// announcement nor the description of the window as it becomes active. That
// phrase is said once more when the window first becomes active.
void ExerciseWindow::Ask(const QString& phrase, bool spoken) {
    setAccessibleDescription(phrase);
    if (spoken) {
        AnnounceExercise(phrase);
        sayOnActivation = !activated;
    }
}

void ExerciseWindow::SayOnActivation() {
    if (!activated && sayOnActivation) {
        AnnounceExercise(accessibleDescription());
    }
    activated = true;
    sayOnActivation = false;
}

// Labels whose text changes are named by their text, as Qt names a label; their
// description says what they are. A mark is named with the choice it marks.
void ExerciseWindow::SetAccessibleNames() {
    setAccessibleName(QStringLiteral("Упражнение"));
    ExerciseList->setAccessibleName(QStringLiteral("Упражнения"));
    StartButton->setAccessibleName(QStringLiteral("Начать упражнение"));
    StepNumberLabel->setAccessibleDescription(QStringLiteral("Номер шага"));
    StepLabel->setAccessibleDescription(QStringLiteral("Шаг"));
    QuestionLabel->setAccessibleDescription(QStringLiteral("Вопрос"));
    TitleLabel->setAccessibleDescription(QStringLiteral("Упражнение"));
    for (std::uint8_t i = 0; i < ProcessorCount; ++i) {
        const QString processor = QStringLiteral("Процессор%1").arg(i + 1);
        ProcessorLabels[i]->setAccessibleName(processor);
        for (std::size_t c = 0; c < std::size(ChoiceStates); ++c) {
            const QString choice = ChoiceStates[c].State == csEmpty
                                       ? QStringLiteral("нет строки блока")
                                       : QString::fromUtf8(ChoiceStates[c].Caption);
            StateChoices[i][c]->setAccessibleName(processor + QStringLiteral(": ") + choice);
        }
    }
    WriteBackLabel->setAccessibleName(QStringLiteral("Запись из кэша в ОП"));
    WriteBackYes->setAccessibleName(QStringLiteral("Запись из кэша в ОП: да"));
    WriteBackNo->setAccessibleName(QStringLiteral("Запись из кэша в ОП: нет"));
    PromptLabel->setAccessibleDescription(QStringLiteral("Итог шага"));
    HistoryLabel->setAccessibleDescription(QStringLiteral("История шага"));
    ReasonLabel->setAccessibleDescription(QStringLiteral("Правило"));
    ScoreLabel->setAccessibleDescription(QStringLiteral("Счёт"));
    CheckButton->setAccessibleName(QStringLiteral("Проверить ответ"));
    CheckButton->setAccessibleDescription(
        QStringLiteral("Главное окно выполнит шаг, и каждый ответ будет оценён; клавиша Enter"));
    NextButton->setAccessibleName(QStringLiteral("Дальше"));
    NextButton->setAccessibleDescription(NextDescription());
    EmptyLabel->setAccessibleDescription(QStringLiteral("Сообщение"));
    EmptyBackButton->setAccessibleName(QStringLiteral("К списку упражнений"));
    SummaryLabel->setAccessibleDescription(QStringLiteral("Итоги упражнения"));
    SaveButton->setAccessibleName(QStringLiteral("Сохранить ответы в файл"));
    SummaryBackButton->setAccessibleName(QStringLiteral("К списку упражнений"));
    StepBackButton->setAccessibleName(QStringLiteral("К списку упражнений"));
    SaveStatusLabel->setAccessibleDescription(QStringLiteral("Сохранение"));
}
