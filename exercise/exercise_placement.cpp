// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the exercise window stands: where it hides nothing a step shows on the
// main window (companion_rooms.h), in the first of these that holds it: right
// of the main window in one column; under it, as wide as it and low, or in one
// column; over its history, wide and low. Only a screen too small for all of
// them has it cover part of the main window. Its frame is known only once a
// window manager has framed it, and it is placed again then.
#include "exercise_window.h"

#include "exercise_marks.h"

#include "builtin_exercises.h"

#include "companion_rooms.h"
#include "form1.h"
#include "window_behaviours.h"

#include "protocol_rules.h"
#include "rule_reasons.h"

#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace {

// Whether the window manager's frame is known. Qt learns it in steps, and on a
// loaded machine reports for a moment a frame of no size: it is known once it
// holds the window.
bool Framed(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    return frame != window.geometry() && frame.contains(window.geometry());
}

// The frame's share of a window's outer size: its own once it is framed, else
// the main window's, whose window manager will frame it alike, else none yet.
QMargins FrameMargins(const QWidget& window, const QWidget& main) {
    const QWidget* framed = Framed(window) ? &window : Framed(main) ? &main : nullptr;
    if (framed == nullptr) {
        return {};
    }
    const QRect outer = framed->frameGeometry();
    const QRect inner = framed->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QString LongestReason() {
    QString longest;
    for (std::uint8_t rule = 1; rule <= RuleCount; ++rule) {
        const Text reason = RuleReason(rule, 1, 2);
        const QString text = QString::fromUtf8(reason.Chars, reason.Length);
        longest = text.size() > longest.size() ? text : longest;
    }
    return longest;
}

} // namespace

// The height the shown page needs at the window's width. Its layout is
// measured afresh: a label's new text reaches the layouts it is nested in only
// once their widget lays itself out again, later.
int ExerciseWindow::NeededHeight(int width) {
    QLayout* page = Pages->currentWidget()->layout();
    page->invalidate();
    page->activate();
    const QMargins margins = layout()->contentsMargins();
    return page->totalHeightForWidth(width - margins.left() - margins.right()) + margins.top() +
           margins.bottom();
}

// As tall as the longest step needs at the width, so that nothing moves as an
// exercise goes on: the longest texts are put in, measured and taken out.
int ExerciseWindow::ReservedHeight(int width) {
    QWidget* page = Pages->currentWidget();
    QLabel* const labels[] = {TitleLabel,  StepNumberLabel, StepLabel,   QuestionLabel,
                              PromptLabel, HistoryLabel,    ReasonLabel, ScoreLabel};
    QString texts[std::size(labels)];
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        texts[i] = labels[i]->text();
    }
    Pages->setCurrentWidget(StepPage);
    QString longestTitle;
    for (const BuiltinExercise& builtin : BuiltinExercises()) {
        const QString title = QString::fromUtf8(builtin.Title);
        longestTitle = title.size() > longestTitle.size() ? title : longestTitle;
    }
    ShowText(TitleLabel, QStringLiteral("Упражнение «%1»").arg(longestTitle));
    StepNumberLabel->setText(QStringLiteral("Шаг 10 из 10"));
    const QString questions[] = {Question(true), Question(false)};
    ShowText(QuestionLabel, *std::max_element(std::begin(questions), std::end(questions),
                                              [](const QString& a, const QString& b) {
                                                  return a.size() < b.size();
                                              }));
    ScoreLabel->setText(QStringLiteral("Верно 10 из 10"));
    ShowText(StepLabel, QString::fromStdString(StepWords({1, opEvict, 12})));
    ShowText(PromptLabel, QStringLiteral("Есть ошибки."));
    ShowText(HistoryLabel, QStringLiteral("В истории: Из кэша процессора1 блок №12 записан в ОП, а "
                                          "из ОП в кэш процессора2 и модифицирован там"));
    ShowText(ReasonLabel, QStringLiteral("Правило: ") + LongestReason() + QLatin1Char('.'));
    std::array<QLabel*, ProcessorCount + 1> marks{};
    std::copy(StateMarks.begin(), StateMarks.end(), marks.begin());
    marks.back() = WriteBackMark;
    std::array<bool, ProcessorCount + 1> unmarked{};
    for (std::size_t i = 0; i < marks.size(); ++i) {
        unmarked[i] = marks[i]->text().isEmpty();
        if (unmarked[i]) {
            Mark(marks[i], {}, false, {});
        }
    }
    int height = 0;
    for (const bool checked : {false, true}) {
        ShowFeedback(checked);
        height = std::max(height, NeededHeight(width));
    }
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        ShowText(labels[i], texts[i]);
    }
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (unmarked[i]) {
            marks[i]->clear();
            marks[i]->setAccessibleName({});
            Paint(marks[i], QColor(), false, false);
        }
    }
    ShowFeedback(current < exercise.Steps.size() && exercise.Steps[current].Checked);
    Pages->setCurrentWidget(page);
    return height;
}

void ExerciseWindow::Place() {
    const QScreen* screen = form.screen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    const QRect main = MainWindowFrame(form, available);
    const CompanionRooms rooms = RoomsAround(form, main, available);
    const QMargins margins = FrameMargins(*this, form);
    const int frameWidth = margins.left() + margins.right();
    const int frameHeight = margins.top() + margins.bottom();
    enum class Where : std::uint8_t { Beside, Below, OverHistory };
    struct Choice {
        Where Room;
        StepLayout Layout;
    };
    constexpr Choice choices[] = {
        {Where::Beside, StepLayout::Column},
        {Where::Below, StepLayout::Wide},
        {Where::Below, StepLayout::Column},
        {Where::OverHistory, StepLayout::Wide},
    };
    for (const Choice& choice : choices) {
        const QRect room = choice.Room == Where::Beside  ? rooms.Beside
                           : choice.Room == Where::Below ? rooms.Below
                                                         : rooms.OverHistory;
        if (room.isEmpty()) {
            continue;
        }
        ArrangeStep(choice.Layout);
        const int narrowest = minimumSizeHint().width();
        // One column as narrow as its choices; side by side as wide as the
        // main window, or the room.
        const int width = choice.Layout == StepLayout::Column
                              ? narrowest
                              : std::min(room.width(), main.width()) - frameWidth;
        if (width < narrowest) {
            continue;
        }
        const QSize size(width, ReservedHeight(width));
        const QSize outer = size + QSize(frameWidth, frameHeight);
        if (outer.width() > room.width() || outer.height() > room.height()) {
            continue;
        }
        const QPoint wanted =
            choice.Room == Where::Beside  ? QPoint(room.left() + CompanionGap, main.top())
            : choice.Room == Where::Below ? QPoint(main.left(), room.top() + CompanionGap)
                                          : QPoint(main.left(), room.bottom() + 1 - outer.height());
        resize(size);
        move(FittedTopLeft(QRect(wanted, outer), room));
        return;
    }
    // Nowhere without covering: wide over the history, as near to its place as
    // keeps it on the screen.
    ArrangeStep(StepLayout::Wide);
    const int width =
        std::max(std::min(available.width(), main.width()) - frameWidth, minimumSizeHint().width());
    resize(width, ReservedHeight(width));
    const QSize outer = size() + QSize(frameWidth, frameHeight);
    const QPoint wanted(main.left(), rooms.OverHistory.bottom() + 1 - outer.height());
    move(FittedTopLeft(QRect(wanted, outer), available));
}

void ExerciseWindow::FitHeight() {
    const int needed = NeededHeight(width());
    if (needed <= height()) {
        return;
    }
    resize(width(), needed);
    if (const QScreen* screen = this->screen(); screen != nullptr && isVisible()) {
        move(FittedTopLeft(frameGeometry(), screen->availableGeometry()));
    }
}

// Placed once more when the window manager's frame is first known, whatever
// event brings it (a move, an expose, the activation): its size decides where
// the window fits.
void ExerciseWindow::PlaceOnceFramed() {
    if (!placed && isVisible() && Framed(*this)) {
        placed = true;
        QTimer::singleShot(0, this, &ExerciseWindow::Place);
    }
}
