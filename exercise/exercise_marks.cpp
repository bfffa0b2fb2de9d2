// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The marks of a checked step and what is said of them.
#include "exercise_marks.h"

#include "exercise_window.h"

#include "builtin_exercises.h"

#include "protocol_rules.h"
#include "rule_reasons.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>

#include <algorithm>

// Colours and fonts go through the palette and the font, not a style sheet:
// a style sheet's font starts from the application's, not the window's.
void Paint(QWidget* widget, const QColor& colour, bool bold, bool underline) {
    // A default-constructed palette and font have nothing set, so the widget takes both from its
    // parents again. ReservedHeight relies on this to undo its trial marks.
    if (!colour.isValid() && !bold && !underline) {
        widget->setPalette(QPalette());
        widget->setFont(QFont());
        return;
    }
    // Starts from the palette in use, so a call with an invalid colour but bold or underline set
    // keeps the colour painted before. Both text roles are set since the widget's kind and style
    // decide which one draws the caption.
    QPalette palette = widget->palette();
    if (colour.isValid()) {
        palette.setColor(QPalette::WindowText, colour);
        palette.setColor(QPalette::ButtonText, colour);
    }
    widget->setPalette(palette);
    QFont font = widget->font();
    // Both flags are written even when false, so a reused label that turns from wrong to right
    // loses its bold.
    font.setBold(bold);
    font.setUnderline(underline);
    widget->setFont(font);
}

namespace {

const QColor RightColour(0x11, 0x66, 0x11);
const QColor WrongColour(0xb0, 0x00, 0x00);

} // namespace

void Mark(QLabel* mark, const QString& marked, bool right, const QString& truth) {
    mark->setText(right ? QStringLiteral("верно") : QStringLiteral("неверно"));
    // Reads back the text just set, so setText must come first.
    mark->setAccessibleName(marked + QStringLiteral(": ") + mark->text() +
                            (right ? QString() : QStringLiteral(", правильно ") + truth));
    Paint(mark, right ? RightColour : WrongColour, !right, false);
}

void ShowRightChoice(QAbstractButton* button) {
    // Underlined, not bold: a wider caption would widen the window.
    Paint(button, RightColour, false, true);
}

// Marks each choice, fills the result labels and returns one phrase with the verdict, marks,
// reason and score. The step's Truth must be filled in before the call; a step that is not asked
// leaves the marks untouched and `heard` empty.
QString ExerciseWindow::ShowMarks(const ExerciseStep& step) {
    const bool asked = IsAsked(step.Step);
    QStringList heard;
    if (asked) {
        for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
            const bool right = StateRight(step, p);
            const QString truth = QString::fromStdString(ChoiceWord(step.Truth.States[p - 1]));
            Mark(StateMarks[p - 1], ProcessorLabels[p - 1]->text(), right, truth);
            // The button ids in a group are the state codes, so each true state needs a button
            // here: Paint uses the pointer without a null check.
            ShowRightChoice(StateGroups[p - 1]->button(step.Truth.States[p - 1]));
            heard << QStringLiteral("процессор%1 %2")
                         .arg(p)
                         .arg(right ? QStringLiteral("верно")
                                    : QStringLiteral("неверно, правильно ") + truth);
        }
        const QString writeBack =
            step.Truth.WriteBack ? QStringLiteral("да") : QStringLiteral("нет");
        Mark(WriteBackMark, WriteBackLabel->accessibleName(), WriteBackRight(step), writeBack);
        ShowRightChoice(step.Truth.WriteBack ? WriteBackYes : WriteBackNo);
        heard << QStringLiteral("запись из кэша в ОП %1")
                     .arg(WriteBackRight(step) ? QStringLiteral("верно")
                                               : QStringLiteral("неверно, правильно ") + writeBack);
    }
    QStringList sentences;
    for (const std::string& sentence : step.Truth.Sentences) {
        sentences << QString::fromStdString(sentence);
    }
    const QString verdict = !asked            ? QStringLiteral("Шаг показан.")
                            : StepRight(step) ? QStringLiteral("Всё верно!")
                                              : QStringLiteral("Есть ошибки.");
    ShowText(PromptLabel, verdict);
    ShowText(HistoryLabel, sentences.isEmpty() ? QStringLiteral("В истории: ничего не добавилось.")
                                               : QStringLiteral("В истории: ") +
                                                     sentences.join(QStringLiteral("; ")));
    ShowText(ReasonLabel, step.Truth.Reason.empty()
                              ? QString()
                              : QStringLiteral("Правило: ") +
                                    QString::fromStdString(step.Truth.Reason) + QLatin1Char('.'));
    // Counted over `exercise`, not `step`: this step enters the score only if it is already marked
    // Checked there.
    ScoreLabel->setText(QString::fromStdString(ScoreWords(ScoreOf(exercise))));
    QString phrase = verdict;
    if (!heard.isEmpty()) {
        QString marks = heard.join(QStringLiteral(", "));
        // Indexing needs the non-empty check above. Entries start in lower case and only the first
        // is raised: «Процессор1 верно, процессор2 неверно, правильно S».
        marks[0] = marks[0].toUpper();
        phrase += QLatin1Char(' ') + marks + QLatin1Char('.');
    }
    if (!step.Truth.Reason.empty()) {
        phrase += QLatin1Char(' ') + QString::fromStdString(step.Truth.Reason) + QLatin1Char('.');
    }
    // Comes after the labels have their texts, because it measures the page with them.
    FitHeight();
    return phrase + QLatin1Char(' ') + ScoreLabel->text() + QLatin1Char('.');
}
