// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A lesson carried out at once (--diagram LESSON): the model runs each step as
// the batch run does, the window takes its sentences into the history and
// says the step was taken, so that a recording and the diagram's timeline
// have it; the memos are drawn once, at the end. The history gets all the
// sentences in one edit: a lesson of many steps costs one layout, not one a line.
#include "form1.h"

#include "window_behaviours.h"

#include "step_effect.h"

#include "busy_countdown.h"
#include "played_machine.h"

#include <QPlainTextEdit>
#include <QStringList>

void TForm1::TakeStepsAtOnce(const Lesson& lesson) {
    if (BusyTicks != 0) {
        return;
    }
    QStringList sentences;
    StepResult result{};
    for (const LessonItem& item : lesson.Items) {
        if (item.Kind != ItemKind::Step) {
            continue;
        }
        RunStep(PlayedMachine, item.Step, result);
        for (std::uint8_t i = 0; i < result.SentenceCount; ++i) {
            sentences << QString::fromUtf8(result.Sentences[i].Chars, result.Sentences[i].Length);
        }
        emit StepTaken(item.Step, result);
    }
    if (!sentences.isEmpty()) {
        AppendSentence(*History, sentences.join(QLatin1Char('\n')));
    }
    RestoreBlockCaptions();
    RedrawCaches();
    emit CachesRedrawn();
}
