// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Building the diagram window's controls, each with its name and caption:
// what the step did above the diagram, why and what the history said below
// it, the caches as the step left them, then the timeline.
#include "diagram_window.h"

#include "caches_view.h"
#include "diagram_view.h"
#include "timeline_strip.h"

#include "protocol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

template <typename Control>
Control* Make(QWidget* parent, const QString& name, const QString& caption = {}) {
    auto* control = new Control(parent);
    control->setObjectName(name);
    if constexpr (std::is_base_of_v<QAbstractButton, Control> || std::is_same_v<Control, QLabel>) {
        control->setText(caption);
    }
    return control;
}

// A label whose text may be long: it wraps, and a mouse can select it to copy.
QLabel* MakeText(QWidget* parent, const QString& name) {
    auto* label = Make<QLabel>(parent, name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

void DiagramWindow::BuildControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);

    StepLabel = MakeText(this, QStringLiteral("StepLabel"));
    QFont stepFont = StepLabel->font();
    stepFont.setBold(true);
    StepLabel->setFont(stepFont);
    outer->addWidget(StepLabel);

    View = new DiagramView(ValidProtocol(CurrentProtocol), this);
    View->setObjectName(QStringLiteral("View"));
    outer->addWidget(View, 1);

    ReasonLabel = MakeText(this, QStringLiteral("ReasonLabel"));
    HistoryLabel = MakeText(this, QStringLiteral("HistoryLabel"));
    outer->addWidget(ReasonLabel);
    outer->addWidget(HistoryLabel);

    CachesLabel = Make<QLabel>(this, QStringLiteral("CachesLabel"),
                               QStringLiteral("Кэши после шага (блок шага в рамке):"));
    Caches = new CachesView(this);
    Caches->setObjectName(QStringLiteral("Caches"));
    outer->addWidget(CachesLabel);
    outer->addWidget(Caches);

    auto* strip = new QHBoxLayout();
    BackButton = Make<QPushButton>(this, QStringLiteral("BackButton"), QStringLiteral("‹ Назад"));
    Strip = new TimelineStrip(timeline, this);
    Strip->setObjectName(QStringLiteral("Strip"));
    ForwardButton =
        Make<QPushButton>(this, QStringLiteral("ForwardButton"), QStringLiteral("Вперёд ›"));
    strip->addWidget(BackButton);
    strip->addWidget(Strip, 1);
    strip->addWidget(ForwardButton);
    outer->addLayout(strip);

    auto* slider = new QHBoxLayout();
    Slider = Make<QSlider>(this, QStringLiteral("Slider"));
    Slider->setOrientation(Qt::Horizontal);
    Slider->setPageStep(10);
    SaveButton =
        Make<QPushButton>(this, QStringLiteral("SaveButton"), QStringLiteral("Сохранить рисунок…"));
    slider->addWidget(Slider, 1);
    slider->addWidget(SaveButton);
    outer->addLayout(slider);

    SaveStatusLabel = MakeText(this, QStringLiteral("SaveStatusLabel"));
    SaveStatusLabel->hide();
    outer->addWidget(SaveStatusLabel);
}
