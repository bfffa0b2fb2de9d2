// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_driver.h"

#include "protocol.h"

#include "window_driver.h"

#include "cache_notation.h"
#include "lesson_reader.h"
#include "step_effect.h"

#include "busy_countdown.h"
#include "protocol_rules.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

bool OpenExercise(ExerciseFixture& fixture) {
    // Any earlier exercise window refers to the earlier form, so it is dropped before OpenWindow
    // gets the form's pointer. If the form fails to open, the fixture is left without an exercise
    // window.
    fixture.Window.reset();
    if (!OpenWindow(fixture.Form)) {
        return false;
    }
    fixture.Window = std::make_unique<ExerciseWindow>(*fixture.Form);
    // As the program shows it: in a browser show() fills the screen.
    fixture.Window->showNormal();
    return QTest::qWaitForWindowExposed(fixture.Window.get());
}

std::vector<Prediction> RightAnswers(const Lesson& lesson, std::uint8_t protocol) {
    std::vector<Prediction> answers;
    // The lesson's own protocol wins over the argument; 0 means it names none. One machine runs
    // through all the steps, so each answer depends on those before it.
    Machine machine = StartingMachine(lesson.Protocol != 0 ? lesson.Protocol : protocol);
    for (const LessonItem& item : lesson.Items) {
        // Items other than steps get no answer, so the result is indexed by step, not by item:
        // with a step, an expectation and a step, the third item's answer is at index 1.
        if (item.Kind != ItemKind::Step) {
            continue;
        }
        const StepTruth truth = TruthOf(item.Step, RunStep(machine, item.Step));
        answers.push_back({truth.States, static_cast<std::uint8_t>(truth.WriteBack ? 1 : 0)});
    }
    return answers;
}

bool ReadLessonText(const QString& text, Lesson& lesson, QString& error) {
    // Named so that the bytes outlive the view handed to the reader.
    const QByteArray bytes = text.toUtf8();
    LessonError fault;
    if (ReadLesson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                   lesson, fault)) {
        return true;
    }
    // Built as "line:column: message". On success the caller's string is left as it was.
    error = QStringLiteral("%1:%2: %3")
                .arg(fault.Line)
                .arg(fault.Column)
                .arg(QString::fromStdString(fault.Message));
    return false;
}

bool TickUntilMarked(ExerciseFixture& fixture) {
    for (int tick = 0; tick < 400; ++tick) {
        // Pending events run before the button is looked at, so that the exercise window can react
        // to the previous tick.
        QCoreApplication::processEvents();
        if (fixture.Window->NextButton->isEnabled()) {
            return true;
        }
        fixture.Form->Timer1Timer();
    }
    // The loop ends on a tick, so the button is looked at once more.
    return fixture.Window->NextButton->isEnabled();
}

void ChooseByMouse(ExerciseWindow& window, const QString& answer) {
    // In "E - - - n" the first four words are the caches in order and the fifth is the write-back.
    // A shorter answer leaves the remaining rows untouched, and a fifth word other than "y"
    // chooses "no".
    const QStringList choices = answer.split(' ', Qt::SkipEmptyParts);
    for (std::uint8_t p = 0; p < ProcessorCount && p < choices.size(); ++p) {
        for (std::size_t c = 0; c < std::size(ChoiceStates); ++c) {
            const QString caption = QString::fromUtf8(ChoiceStates[c].Caption);
            if (caption == choices[p] || (choices[p] == "-" && ChoiceStates[c].State == csEmpty)) {
                QTest::mouseClick(window.StateChoices[p][c], Qt::LeftButton);
            }
        }
    }
    if (choices.size() > ProcessorCount) {
        QTest::mouseClick(choices[ProcessorCount] == "y" ? window.WriteBackYes : window.WriteBackNo,
                          Qt::LeftButton);
    }
}

// Gives one sign for each processor in order, then one for the write-back: "+---+" means only the
// first cache and the write-back were right. Any text but the word for right counts as '-', so a
// step not yet marked reads as all wrong.
QString Marks(const ExerciseWindow& window) {
    QString marks;
    for (const QLabel* mark : window.StateMarks) {
        marks += mark->text() == QStringLiteral("верно") ? '+' : '-';
    }
    marks += window.WriteBackMark->text() == QStringLiteral("верно") ? '+' : '-';
    return marks;
}

namespace {

// Finds the right choice by its underlined font. The captions run parallel to the buttons, so
// there must be at least as many. The count is needed because two underlined choices would
// otherwise pass as the last of them.
QString RightOf(const QList<QAbstractButton*>& row, const QStringList& captions) {
    QString right = QStringLiteral("?");
    int underlined = 0;
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (row[i]->font().underline()) {
            right = captions[i];
            ++underlined;
        }
    }
    return underlined == 1 ? right : QStringLiteral("?");
}

// Looks the box up by object name among the window's children. Visibility is checked as well,
// since a closed box may remain a child until it is deleted.
QMessageBox* SaveQuestion(const ExerciseWindow& window) {
    auto* box = window.findChild<QMessageBox*>(QStringLiteral("SaveQuestion"));
    return box != nullptr && box->isVisible() ? box : nullptr;
}

} // namespace

QString RightChoices(const ExerciseWindow& window) {
    QStringList captions;
    // The empty state is written "-" in place of its caption, so the result can be compared with a
    // string given to ChooseByMouse.
    for (const StateChoice& choice : ChoiceStates) {
        captions << (choice.State == csEmpty ? QStringLiteral("-")
                                             : QString::fromUtf8(choice.Caption));
    }
    QStringList rights;
    for (const auto& row : window.StateChoices) {
        rights << RightOf(QList<QAbstractButton*>(row.begin(), row.end()), captions);
    }
    rights << RightOf({window.WriteBackYes, window.WriteBackNo}, {"y", "n"});
    return rights.join(' ');
}

bool AnswerSaveQuestion(ExerciseWindow& window, QMessageBox::StandardButton button) {
    QMessageBox* box = SaveQuestion(window);
    if (box == nullptr) {
        return false;
    }
    box->button(button)->click();
    // Lets whatever the click queued run before the caller looks at the windows.
    QCoreApplication::processEvents();
    return true;
}

bool SaveQuestionOpen(const ExerciseWindow& window) {
    return SaveQuestion(window) != nullptr;
}
