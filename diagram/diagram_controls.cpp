// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Building the diagram window's controls, each with its name and caption:
// what the step did above the diagram, why and what the history said below
// it, the caches as the step left them, then the timeline.
#include "diagram_window.h"

#include "caches_view.h"
#include "diagram_view.h"
#include "status_line.h"
#include "timeline_strip.h"

#include "named_controls.h"

#include "protocol.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

void DiagramWindow::BuildControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);

    StepLabel = MakeWrappingLabel(this, QStringLiteral("StepLabel"));
    QFont stepFont = StepLabel->font();
    stepFont.setBold(true);
    StepLabel->setFont(stepFont);
    outer->addWidget(StepLabel);

    View = new DiagramView(timeline.Protocol(), this);
    View->setObjectName(QStringLiteral("View"));
    outer->addWidget(View, 1);

    ReasonLabel = MakeWrappingLabel(this, QStringLiteral("ReasonLabel"));
    HistoryLabel = MakeWrappingLabel(this, QStringLiteral("HistoryLabel"));
    outer->addWidget(ReasonLabel);
    outer->addWidget(HistoryLabel);

    CachesLabel = MakeNamed<QLabel>(this, QStringLiteral("CachesLabel"),
                                    QStringLiteral("Кэши после шага (блок шага в рамке):"));
    Caches = new CachesView(this);
    Caches->setObjectName(QStringLiteral("Caches"));
    outer->addWidget(CachesLabel);
    outer->addWidget(Caches);

    auto* strip = new QHBoxLayout();
    stripRow = strip;
    BackButton =
        MakeNamed<QPushButton>(this, QStringLiteral("BackButton"), QStringLiteral("‹ Назад"));
    Strip = new TimelineStrip(timeline, this);
    Strip->setObjectName(QStringLiteral("Strip"));
    ForwardButton =
        MakeNamed<QPushButton>(this, QStringLiteral("ForwardButton"), QStringLiteral("Вперёд ›"));
    strip->addWidget(BackButton);
    strip->addWidget(Strip, 1);
    strip->addWidget(ForwardButton);
    outer->addLayout(strip);

    auto* slider = new QHBoxLayout();
    choiceRow = slider;
    Slider = MakeNamed<QSlider>(this, QStringLiteral("Slider"));
    Slider->setOrientation(Qt::Horizontal);
    Slider->setPageStep(10);
    SaveButton = MakeNamed<QPushButton>(this, QStringLiteral("SaveButton"),
                                        QStringLiteral("Сохранить рисунок…"));
    // In the order of ArrowView, then the step alone.
    ViewChoice = MakeNamed<QComboBox>(this, QStringLiteral("ViewChoice"));
    ViewChoice->addItems({QStringLiteral("Все стрелки"), QStringLiteral("Свои операции"),
                          QStringLiteral("Шаги других"), QStringLiteral("Только шаг")});
    slider->addWidget(Slider, 1);
    slider->addWidget(ViewChoice);
    slider->addWidget(SaveButton);
    outer->addLayout(slider);

    // There from the start: the first save's message moves no button. A page
    // hands the picture to the browser, which says where it went.
    SaveStatusLabel = new StatusLine(this);
    SaveStatusLabel->setObjectName(QStringLiteral("SaveStatusLabel"));
    outer->addWidget(SaveStatusLabel);
#ifdef Q_OS_WASM
    SaveStatusLabel->hide();
#endif
}

// The step alone in a small room (a scaled screen, beside an exercise): the
// drawing keeps the room, the slider goes (the strip, the buttons and the
// keys still go to any step), the rule and the history move into the step's
// tooltip, and where the room is wide the choice and «Сохранить рисунок…»
// join the strip's row. Any other view, or a room enough, has them all back.
void DiagramWindow::ArrangeControls() {
    const bool tight = compact != Compactness::None && View->StepAlone();
    ReasonLabel->setHidden(tight);
    HistoryLabel->setHidden(tight);
    Slider->setHidden(tight);
    StepLabel->setToolTip(tight ? ReasonLabel->text() + QLatin1Char('\n') + HistoryLabel->text()
                                : QString());
    // In a narrow room the buttons say only their arrows; their names for a
    // screen reader stay whole.
    const bool narrow = tight && compact == Compactness::Narrow;
    BackButton->setText(narrow ? QStringLiteral("‹") : QStringLiteral("‹ Назад"));
    ForwardButton->setText(narrow ? QStringLiteral("›") : QStringLiteral("Вперёд ›"));
    SaveButton->setText(narrow ? QStringLiteral("Сохранить…")
                               : QStringLiteral("Сохранить рисунок…"));
    SaveButton->setToolTip(narrow ? QStringLiteral("Сохранить рисунок…") : QString());
    // The style's least width of a button with text would keep them wide.
    for (QPushButton* button : {BackButton, ForwardButton, SaveButton}) {
        button->setMinimumWidth(narrow ? button->fontMetrics().horizontalAdvance(button->text()) +
                                             2 * button->fontMetrics().height()
                                       : 0);
    }
    QBoxLayout* row = tight && compact == Compactness::OneRow ? stripRow : choiceRow;
    if (row->indexOf(ViewChoice) < 0) {
        QBoxLayout* other = row == stripRow ? choiceRow : stripRow;
        other->removeWidget(ViewChoice);
        other->removeWidget(SaveButton);
        row->addWidget(ViewChoice);
        row->addWidget(SaveButton);
    }
}
