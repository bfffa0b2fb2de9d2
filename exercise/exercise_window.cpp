// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The course of an exercise: a step said in words, the student's choices, the
// main window performing the step, the marks with the rule that applied, and
// at the end a summary the student can save.
#include "exercise_window.h"

#include "exercise_marks.h"

#include "builtin_exercises.h"
#include "step_performer.h"

#include "form1.h"
#include "lesson_reader.h"
#include "lesson_writer.h"
#include "page_window.h"
#include "step_effect.h"

#include "cache_table.h"
#include "played_machine.h"
#include "protocol.h"
#include "protocol_rules.h"
#include "rule_reasons.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

QString Question(bool asked) {
    return asked ? QStringLiteral("Что окажется в кэшах после этого шага? Сейчас отмечено их "
                                  "текущее состояние.")
                 : QStringLiteral("Этот шаг только показывается, отвечать не нужно: блоки "
                                  "удаляются по одному, сверху вниз.");
}

ExerciseWindow::ExerciseWindow(TForm1& form)
    : QWidget(nullptr), form(form), programProtocol(ValidProtocol(CurrentProtocol)) {
    // Made here, once every member is set: a child's arrival is an event of
    // this window, whose handler reads them.
    performer = new StepPerformer(form, this);
    setObjectName(QStringLiteral("Exercise"));
    setWindowTitle(QStringLiteral("Упражнение"));
    // The main window's closing ends the program, as it always has.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowIcon(form.windowIcon());
    // The main window's font: the two read alike, and this one stays narrow
    // enough to stand beside the main window on a 1024-pixel screen.
    setFont(form.font());
    BuildControls();
    // Sized from the start for the program's protocol's choices: the window
    // is placed before an exercise is chosen.
    exercise.Protocol = programProtocol;
    ShowProtocol();
    SetAccessibleNames();
    connect(performer, &StepPerformer::StepDrawn, this, &ExerciseWindow::StepDrawn);
    connect(&form, &TForm1::StepTaken, this,
            [this](const LessonStep& taken, const StepResult& result) {
                if (waiting && taken == exercise.Steps[current].Step) {
                    performed = TruthOf(taken, result);
                }
            });
    // Closing the main window ends the program: answers not yet saved ask first.
    form.installEventFilter(this);
    connect(&form, &TForm1::CachesRedrawn, this, [this] {
        if (awaitingIdle) {
            awaitingIdle = false;
            PrepareThenShowStep();
        }
    });
    for (const BuiltinExercise& builtin : BuiltinExercises()) {
        ExerciseList->addItem(QString::fromUtf8(builtin.Title));
    }
    // As narrow as the choices allow; the texts wrap to that width.
    const int narrowest = minimumSizeHint().width();
    resize(narrowest, minimumSizeHint().height());
}

ExerciseWindow::~ExerciseWindow() = default;

void ExerciseWindow::ShowChoice() {
    Pages->setCurrentWidget(ChoicePage);
    Ask(QStringLiteral("Предскажите, что станет с кэшами после каждого шага, и проверьте себя. "
                       "Выберите упражнение"),
        false);
    ExerciseList->setFocus(Qt::OtherFocusReason);
    // Made current only now: Qt tells a screen reader the list's current item
    // has the focus whether the list has it or not.
    if (ExerciseList->currentRow() < 0) {
        ExerciseList->setCurrentRow(0);
    }
}

void ExerciseWindow::StartClick() {
    marks = {}; // a built-in exercise is no variant
    const auto exercises = BuiltinExercises();
    const int row = ExerciseList->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= exercises.size()) {
        return;
    }
    const QByteArray text = BuiltinLessonText(exercises[row]);
    Lesson lesson;
    LessonError error;
    if (!ReadLesson(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                    lesson, error)) {
        lesson = {}; // a built-in lesson is tested to read; this is never shown
    }
    Start(lesson, QString::fromUtf8(exercises[row].Title));
}

void ExerciseWindow::BackClick() {
    if (!waiting) {
        AskToSaveThen([this] { ShowChoice(); });
    }
}

void ExerciseWindow::Start(const Lesson& lesson, const QString& title) {
    exercise = MakeExercise(lesson, title.toStdString(), programProtocol);
    current = 0;
    SetUnsaved(false);
    SaveStatusLabel->clear();
    if (exercise.Steps.empty()) {
        ShowText(
            EmptyLabel,
            QStringLiteral("В уроке «%1» нет ни одного шага: упражняться не на чем.").arg(title));
        Pages->setCurrentWidget(EmptyPage);
        Ask(EmptyLabel->text());
        EmptyBackButton->setFocus(Qt::TabFocusReason);
        return;
    }
    // Under another protocol than MESI the exercise names it.
    ShowText(TitleLabel, exercise.Protocol == protocolMesi
                             ? QStringLiteral("Упражнение «%1»").arg(title)
                             : QStringLiteral("Упражнение «%1» — %2")
                                   .arg(title, QString::fromUtf8(ProtocolName(exercise.Protocol))));
    ShowProtocol();
    Pages->setCurrentWidget(StepPage);
    PrepareThenShowStep();
}

void ExerciseWindow::ShowProtocol() {
    // The choices are the protocol's states and «нет»: O under MOESI alone,
    // and no E under MSI.
    const ProtocolTable& table = TableOf(exercise.Protocol);
    for (const auto& row : StateChoices) {
        for (std::size_t c = 0; c < ChoiceCount; ++c) {
            const std::uint8_t state = ChoiceStates[c].State;
            row[c]->setHidden(state != csEmpty && !HasState(table, state));
        }
    }
}

// A lesson starts from empty caches, as its answers are checked from: what
// earlier clicks left is cleared first, visibly, as «Очистить кэш» would.
void ExerciseWindow::PrepareThenShowStep() {
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        if (Caches[p][1].State != csEmpty) {
            preparing = true;
            waiting = true;
            LockChoices(true);
            CheckButton->setEnabled(false);
            NextButton->setEnabled(false);
            ShowText(StepLabel, QStringLiteral("Кэши очищаются перед упражнением"));
            Ask(StepLabel->text());
            performer->Perform({p, opClear, 0});
            return;
        }
    }
    // The main window plays the exercise's protocol, its reasons too, once
    // its caches are empty and it is idle.
    if (!form.UseProtocol(exercise.Protocol)) {
        preparing = true;
        waiting = true;
        awaitingIdle = true;
        return;
    }
    preparing = false;
    ShowStep();
}

std::size_t ExerciseWindow::AskedStep() const {
    return Pages->currentWidget() == StepPage && !preparing ? current + 1 : 0;
}

void ExerciseWindow::ShowStep() {
    const ExerciseStep& step = exercise.Steps[current];
    StepNumberLabel->setText(
        QStringLiteral("Шаг %1 из %2").arg(current + 1).arg(exercise.Steps.size()));
    ShowText(StepLabel, FromUtf8(StepWords(step.Step)));
    const bool asked = IsAsked(step.Step);
    ShowText(QuestionLabel, Question(asked));
    ShowFeedback(false);
    ClearChoices(asked ? ObserveBlock(PlayedMachine, step.Step.Block).States
                       : std::array<std::uint8_t, ProcessorCount>{});
    LockChoices(!asked);
    for (QLabel* label : {PromptLabel, HistoryLabel, ReasonLabel}) {
        ShowText(label, {});
    }
    ScoreLabel->setText(FromUtf8(ScoreWords(ScoreOf(exercise))));
    CheckButton->setText(asked ? QStringLiteral("Проверить") : QStringLiteral("Показать"));
    CheckButton->setAccessibleName(asked ? QStringLiteral("Проверить ответ")
                                         : QStringLiteral("Показать шаг"));
    CheckButton->setEnabled(true);
    NextButton->setEnabled(false);
    NextButton->setAccessibleDescription(NextDescription());
    waiting = false;
    // An Enter already on its way (a quick double press on «Дальше») must not
    // check this step before the student has seen it.
    stepFramed = false;
    if (asked) {
        StateChoices[0][0]->group()->checkedButton()->setFocus(Qt::OtherFocusReason);
    } else {
        CheckButton->setFocus(Qt::OtherFocusReason);
    }
    // A lesson of its own protocol overrides the program's (--protocol, or
    // the main window's): said as it opens, not left to the title alone.
    QString protocolNote;
    if (current == 0 && exercise.Protocol != programProtocol) {
        protocolNote = QStringLiteral("Упражнение идёт по протоколу %1, своему, а не по %2.")
                           .arg(QString::fromUtf8(ProtocolName(exercise.Protocol)),
                                QString::fromUtf8(ProtocolName(programProtocol)));
        ShowText(PromptLabel, protocolNote);
        protocolNote += QLatin1Char(' ');
    }
    FitHeight();
    Ask(protocolNote + StepNumberLabel->text() + QStringLiteral(". ") + StepLabel->text() +
        QStringLiteral(". ") + QuestionLabel->text());
    emit StepAsked(current + 1, exercise.Steps.size());
}

namespace {

// An exclusive group keeps one button checked; this leaves none, and takes
// away the last step's colour of the right choice.
void UncheckAll(QButtonGroup* group) {
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) {
        button->setChecked(false);
        Paint(button, QColor(), false, false);
    }
    group->setExclusive(true);
}

} // namespace

// Each choice starts at what the caches hold of the block now, and at no
// write-back, so that the student changes what the step will change; the arrow
// keys then move a checked choice, as they do in any radio group.
void ExerciseWindow::ClearChoices(const std::array<std::uint8_t, ProcessorCount>& now) {
    const bool asked = IsAsked(exercise.Steps[current].Step);
    for (std::uint8_t i = 0; i < ProcessorCount; ++i) {
        UncheckAll(StateGroups[i]);
        if (asked) {
            StateGroups[i]->button(now[i])->setChecked(true);
        }
        StateMarks[i]->clear();
        StateMarks[i]->setAccessibleName({});
    }
    UncheckAll(WriteBackGroup);
    WriteBackNo->setChecked(asked);
    WriteBackMark->clear();
    WriteBackMark->setAccessibleName({});
}

void ExerciseWindow::LockChoices(bool locked) {
    for (const auto& row : StateChoices) {
        for (QRadioButton* button : row) {
            button->setEnabled(!locked);
        }
    }
    WriteBackYes->setEnabled(!locked);
    WriteBackNo->setEnabled(!locked);
}

Prediction ExerciseWindow::ChosenAnswer() const {
    Prediction answer{};
    for (std::uint8_t i = 0; i < ProcessorCount; ++i) {
        const int id = StateGroups[i]->checkedId();
        answer.States[i] = id < 0 ? NoChoice : static_cast<std::uint8_t>(id);
    }
    const int writeBack = WriteBackGroup->checkedId();
    answer.WriteBack = writeBack < 0 ? NoChoice : static_cast<std::uint8_t>(writeBack);
    return answer;
}

void ExerciseWindow::CheckClick() {
    if (waiting || !stepFramed || current >= exercise.Steps.size() ||
        exercise.Steps[current].Checked) {
        return;
    }
    ExerciseStep& step = exercise.Steps[current];
    if (IsAsked(step.Step)) {
        const Prediction answer = ChosenAnswer();
        if (!IsComplete(answer)) {
            ShowText(PromptLabel,
                     QStringLiteral("Выберите, будет ли блок записан из кэша в ОП: да или нет."));
            AnnounceExercise(PromptLabel->text());
            WriteBackNo->setFocus(Qt::OtherFocusReason);
            return;
        }
        step.Answer = answer;
    }
    ShowText(PromptLabel, QStringLiteral("Главное окно выполняет шаг…"));
    LockChoices(true);
    CheckButton->setEnabled(false);
    waiting = true;
    performed = TruthOf(step.Step, {});
    performer->Perform(step.Step);
}

void ExerciseWindow::StepDrawn() {
    if (preparing) {
        PrepareThenShowStep();
        return;
    }
    waiting = false;
    ExerciseStep& step = exercise.Steps[current];
    step.Checked = true;
    step.Truth = performed;
    if (IsAsked(step.Step)) {
        SetUnsaved(true);
    }
    ShowFeedback(true);
    const QString marks = ShowMarks(step);
    // What the marks say goes with the focus, as «Дальше»'s description: a
    // screen reader says it as the focus lands there, every time, where an
    // announcement just before or after the move is now and then cut off by
    // the focus's own speech. A window in the background has no focus to say.
    NextButton->setAccessibleDescription(marks + QLatin1Char(' ') + NextDescription());
    NextButton->setEnabled(true);
    NextButton->setFocus(Qt::OtherFocusReason);
    if (!isActiveWindow()) {
        AnnounceExercise(marks);
    }
}

void ExerciseWindow::NextClick() {
    if (waiting || current >= exercise.Steps.size() || !exercise.Steps[current].Checked) {
        return;
    }
    ++current;
    if (current < exercise.Steps.size()) {
        ShowStep();
    } else {
        ShowSummary();
    }
}

void ExerciseWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The focus ring shows from the start, not only once a key has moved the
    // focus: the student answers by keyboard as often as by mouse.
    setAttribute(Qt::WA_KeyboardFocusChange);
    if (!placed) {
        Place();
        QTimer::singleShot(0, this, &ExerciseWindow::Place);
    }
}

bool ExerciseWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::UpdateRequest) {
        stepFramed = true;
    }
    if (event->type() == QEvent::WindowActivate) {
        SayOnActivation();
    }
    PlaceOnceFramed();
    return handled;
}
