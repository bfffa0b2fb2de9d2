// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "step_performer.h"

#include "form1.h"

#include "busy_countdown.h"

StepPerformer::StepPerformer(TForm1& form, QObject* parent) : QObject(parent), player(form) {
    connect(&player, &LessonPlayer::StepDrawn, this, &StepPerformer::StepDrawn);
    connect(&form, &TForm1::CachesRedrawn, this, &StepPerformer::CachesRedrawn);
}

// There is room for one held step: a second call while the window is still busy replaces the
// first.
void StepPerformer::Perform(const LessonStep& step) {
    if (BusyTicks != 0) {
        waiting = step;
        due = true;
        return;
    }
    player.Perform(step);
}

void StepPerformer::CachesRedrawn() {
    if (due && BusyTicks == 0) {
        // Cleared before the step runs, so that the redraws it causes do not perform it again.
        due = false;
        player.Perform(waiting);
    }
}
