// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lesson_player.h"

#include "form1.h"

#include "busy_countdown.h"

#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <utility>

LessonPlayer::LessonPlayer(TForm1& form, QObject* parent) : QObject(parent), form(form) {
    connect(&form, &TForm1::CachesRedrawn, this, &LessonPlayer::CachesRedrawn);
    pace.setSingleShot(true);
    connect(&pace, &QTimer::timeout, this, &LessonPlayer::PerformNext);
    connect(this, &LessonPlayer::StepDrawn, this, [this] {
        if (playing) {
            pace.start();
        }
    });
}

void LessonPlayer::Perform(const LessonStep& step) {
    if (step.Processor < 1 || step.Processor > ProcessorCount) {
        return;
    }
    performing = true;
    form.ProcessorButtons()[step.Processor - 1]->click();
    if (step.Operation == opClear) {
        form.Button13->click();
    } else if (step.Block >= 1 && step.Block <= BlockCount) {
        QRadioButton* operation = step.Operation == opRead    ? form.rd
                                  : step.Operation == opWrite ? form.wr
                                                              : form.cl;
        operation->click();
        form.BlockButtons()[step.Block - 1]->click();
    }
    if (BusyTicks == 0) {
        // Nothing to show (a removal of a block the cache does not hold):
        // drawn already, said once the caller is back.
        QMetaObject::invokeMethod(this, &LessonPlayer::CachesRedrawn, Qt::QueuedConnection);
    }
}

void LessonPlayer::CachesRedrawn() {
    if (performing && BusyTicks == 0) {
        performing = false;
        emit StepDrawn();
    } else if (playing && !performing && !pace.isActive() && BusyTicks == 0) {
        // A click of the user's own held the next step back; it may go now.
        PerformNext();
    }
}

void LessonPlayer::Play(Lesson played, double paceSeconds) {
    lesson = std::move(played);
    next = 0;
    playing = true;
    pace.setInterval(static_cast<int>(std::lround(paceSeconds * 1000)));
    pace.start();
}

void LessonPlayer::PerformNext() {
    if (BusyTicks != 0) {
        return; // CachesRedrawn comes back here once the window is idle
    }
    while (next < lesson.Items.size() && lesson.Items[next].Kind != ItemKind::Step) {
        ++next;
    }
    if (next == lesson.Items.size()) {
        playing = false;
        emit Finished();
        return;
    }
    Perform(lesson.Items[next++].Step);
}
