// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The course of the diagram window: each step the main window takes joins
// the timeline; at the last step the diagram follows it once the main window
// has drawn it, at a past one it stays; going to a step shows it.
#include "diagram_window.h"

#include "caches_view.h"
#include "diagram_view.h"
#include "step_phrase.h"
#include "timeline_strip.h"

#include "form1.h"
#include "step_words.h"

#include "busy_countdown.h"
#include "played_machine.h"
#include "protocol.h"
#include "rule_reasons.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

QString StepNumberWords(std::size_t number, std::size_t count) {
    const QString words = QStringLiteral("Шаг %1 из %2").arg(number).arg(count);
    return number < count ? words + QStringLiteral(" — прошлое") : words;
}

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
    ShowStep(0);
}

DiagramWindow::~DiagramWindow() = default;

void DiagramWindow::StepTaken(const LessonStep& step, const StepResult& result) {
    timeline.Add(step, PlayedMachine);
    LightStep(timeline.Protocol(), step, result, latest.Light);
    latest.After = PlayedMachine;
    latest.Number = timeline.Count();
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
    UpdateControls();
    DescribeShown();
}

void DiagramWindow::ShowTexts() {
    if (current == 0) {
        StepLabel->setText(
            formerProtocol != 0
                ? RestartWords(formerProtocol, timeline.Protocol())
                : QStringLiteral("Шагов пока нет: выполните операцию в главном окне."));
        ReasonLabel->clear();
        HistoryLabel->clear();
        return;
    }
    const StepLight& light = shown.Light;
    StepLabel->setText(StepNumberWords(current, timeline.Count()) + QStringLiteral(". ") +
                       FromUtf8(StepWords(light.Step)) + QLatin1Char('.'));
    if (light.Step.Operation == opClear) {
        ReasonLabel->setText(QStringLiteral("Правило: строки удаляются по одной сверху, каждая "
                                            "по правилу удаления своего состояния."));
    } else {
        const Text reason =
            RuleReason(light.Rule, ValidProcessor(light.Step.Processor), light.Owner);
        ReasonLabel->setText(QStringLiteral("Правило: ") +
                             QString::fromUtf8(reason.Chars, reason.Length) + QLatin1Char('.'));
    }
    QStringList sentences;
    for (std::uint8_t i = 0; i < light.Outcome.SentenceCount; ++i) {
        const Text& sentence = light.Outcome.Sentences[i];
        sentences << QString::fromUtf8(sentence.Chars, sentence.Length);
    }
    HistoryLabel->setText(sentences.isEmpty()
                              ? QStringLiteral("В истории: ничего нового.")
                              : QStringLiteral("В истории: ") +
                                    sentences.join(QStringLiteral("; ")) + QLatin1Char('.'));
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
        text.replace(0, text.indexOf(QLatin1Char('.')), StepNumberWords(current, count));
        StepLabel->setText(text);
    }
    SaveButton->setEnabled(true);
}
