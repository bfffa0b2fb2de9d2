// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The course of the diagram window: each step the main window takes joins
// the timeline; at the last step the diagram follows it once the main window
// has drawn it, at a past one it stays; going to a step shows it.
#include "diagram_window.h"

#include "caches_view.h"
#include "diagram_painter.h"
#include "diagram_view.h"
#include "step_phrase.h"
#include "step_texts.h"
#include "timeline_strip.h"

#include "form1.h"
#include "named_controls.h"

#include "busy_countdown.h"
#include "played_machine.h"
#include "protocol.h"
#include "rule_reasons.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

namespace {

// The entry of the choice of arrows after the three views: the step alone.
constexpr int StepAloneChoice = 3;

} // namespace

DiagramWindow::DiagramWindow(TForm1& form) : QWidget(nullptr), form(form) {
    setObjectName(QStringLiteral("Diagram"));
    // The main window's closing ends the program, as it always has.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowIcon(form.windowIcon());
    setFont(form.font());
    timeline.Start(PlayedMachine);
    BuildControls();
    SetAccessibleNames();
    ShowProtocol();
    TakeTimelineKeys();
    connect(&form, &TForm1::StepTaken, this, &DiagramWindow::StepTaken);
    connect(&form, &TForm1::ProtocolChanged, this, &DiagramWindow::ProtocolChanged);
    connect(&form, &TForm1::CachesRedrawn, this, &DiagramWindow::CachesRedrawn);
    connect(Strip, &TimelineStrip::Chosen, this, &DiagramWindow::GoTo);
    connect(Slider, &QSlider::valueChanged, this,
            [this](int value) { GoTo(static_cast<std::size_t>(value)); });
    connect(BackButton, &QPushButton::clicked, this, &DiagramWindow::BackClick);
    connect(ForwardButton, &QPushButton::clicked, this, &DiagramWindow::ForwardClick);
    connect(SaveButton, &QPushButton::clicked, this, &DiagramWindow::SaveClick);
    connect(ViewChoice, &QComboBox::activated, this, [this] { viewChosen = true; });
    connect(ViewChoice, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The step alone stands where the main window's caches show: its own
        // small ones would repeat them in the room the step wants.
        CachesLabel->setHidden(index == StepAloneChoice);
        Caches->setHidden(index == StepAloneChoice);
        View->SetStepAlone(index == StepAloneChoice);
        View->SetArrows(index == StepAloneChoice ? ArrowView::Both : static_cast<ArrowView>(index));
        ArrangeControls();
    });
    ShowStep(0);
}

DiagramWindow::~DiagramWindow() = default;

void DiagramWindow::StepTaken(const LessonStep& step, const StepResult& result) {
    timeline.Add(step, PlayedMachine);
    LightStep(timeline.Protocol(), step, result, latest.Light);
    latest.After = PlayedMachine;
    latest.Number = timeline.Count();
    if (asked.Number != 0) {
        lessonNumbers.push_back({timeline.Count(), asked});
        asked = {0, 0, false};
    }
    if (!following) {
        UpdateControls(); // the count grows; the past step stays
        return;
    }
    // Shown with the main window's memos: at once when it shows no transfer.
    pending = BusyTicks != 0;
    if (!pending) {
        FollowSoon();
    }
}

void DiagramWindow::CachesRedrawn() {
    if (pending) {
        pending = false;
        FollowSoon();
    }
}

// Once the caller is back: steps that come in a burst (a lesson loaded at
// once) are shown once, the last of them.
void DiagramWindow::FollowSoon() {
    if (!followQueued) {
        followQueued = true;
        QMetaObject::invokeMethod(this, &DiagramWindow::Follow, Qt::QueuedConnection);
    }
}

void DiagramWindow::Follow() {
    if (followQueued && following) {
        ShowStep(timeline.Count());
    }
    followQueued = false;
}

void DiagramWindow::GoTo(std::size_t number) {
    if (timeline.Count() == 0) {
        return;
    }
    number = std::clamp<std::size_t>(number, 1, timeline.Count());
    following = number == timeline.Count();
    pending = false;
    followQueued = false;
    if (number != current) {
        ShowStep(number);
        AnnounceShown();
    }
}

void DiagramWindow::BackClick() {
    if (current > 1) {
        GoTo(current - 1);
    }
}

void DiagramWindow::ForwardClick() {
    GoTo(current + 1);
}

void DiagramWindow::ShowStep(std::size_t number) {
    current = std::min(number, timeline.Count());
    if (current == 0) {
        shown = {};
        View->Show(nullptr);
        Caches->Clear();
    } else {
        if (latest.Number == current) {
            shown = latest;
        } else {
            timeline.Show(current, shown);
        }
        View->Show(&shown.Light);
        const LessonStep& step = shown.Light.Step;
        Caches->Show(shown.After, HasBlock(step) ? step.Block : 0);
    }
    ShowTexts();
    ArrangeControls();
    UpdateControls();
    DescribeShown();
}

void DiagramWindow::ShowTexts() {
    if (current == 0) {
        StepLabel->setText(
            formerProtocol != 0
                ? RestartWords(formerProtocol, timeline.Protocol())
                : QStringLiteral("Шагов пока нет: выполните операцию в главном окне."));
        ShowText(ReasonLabel, {});
        ShowText(HistoryLabel, {});
        return;
    }
    const StepTexts texts = TextsOf(shown.Light, NumberOf(current));
    StepLabel->setText(texts.Step);
    ShowText(ReasonLabel, texts.Reason);
    ShowText(HistoryLabel, texts.History);
}

void DiagramWindow::ShowStepAlone(Compactness wanted) {
    compact = wanted;
    if (!viewChosen) {
        ViewChoice->setCurrentIndex(StepAloneChoice);
    }
    ArrangeControls();
}

void DiagramWindow::NumberAsLesson(std::size_t number, std::size_t count) {
    asked = {number, count, false};
}

StepNumber DiagramWindow::NumberOf(std::size_t step) const {
    const bool past = step < timeline.Count();
    const auto found =
        std::lower_bound(lessonNumbers.begin(), lessonNumbers.end(), step,
                         [](const Asked& entry, std::size_t place) { return entry.Place < place; });
    if (found != lessonNumbers.end() && found->Place == step) {
        return {found->Number.Number, found->Number.Count, past};
    }
    return {step, timeline.Count(), past};
}

// As the view shows it: the step alone where it shows that.
DiagramPicture DiagramWindow::Picture() const {
    const StepLight* light = View->Shown();
    return {View->Drawn(),
            {DiagramName(timeline.Protocol()),
             StepLabel->text(),
             {ReasonLabel->text(), HistoryLabel->text()}},
            View->StepAlone() && light != nullptr ? StepBounds(View->Drawn(), *light) : QRectF()};
}

void DiagramWindow::UpdateControls() {
    const std::size_t count = timeline.Count();
    BackButton->setEnabled(current > 1);
    ForwardButton->setEnabled(current < count);
    const QSignalBlocker blocker(Slider);
    Slider->setEnabled(count > 1);
    Slider->setRange(count == 0 ? 0 : 1, static_cast<int>(count));
    Slider->setValue(static_cast<int>(current));
    Strip->SetCurrent(current);
    if (current != 0) {
        // The count grows while a past step stays on show.
        QString text = StepLabel->text();
        text.replace(0, text.indexOf(QLatin1Char('.')), StepNumberWords(NumberOf(current)));
        StepLabel->setText(text);
    }
    SaveButton->setEnabled(true);
}
