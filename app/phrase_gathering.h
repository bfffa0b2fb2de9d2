// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader is told while a lesson runs: each history sentence, each
// refused click and each bus transfer. Speech is several times slower than the
// display, so everything one step of the window brings is gathered into one
// phrase and spoken when the step's display begins; a newer phrase cuts off an
// older one still being spoken, so at most one is ever waiting.
#pragma once

#include "busy_countdown.h"

#include <QString>

class QWidget;

// Gives the window the object that gathers and speaks its phrases; the window owns it.
void MakeAnnouncer(QWidget* window);

// A sentence just appended to the history: spoken with the transfers it queued.
void AnnounceSentence(const QString& sentence);

// The caption a click left on its button ("блок 6" when refused): spoken at once.
void AnnounceCaption(const QString& caption);

// A phrase of a window beside the main one (the exercise, the diagram): spoken
// at once through the main window's announcer, so that the windows never
// speak over each other.
void AnnounceBeside(const QString& phrase);

// After each tick. A transfer shown after silence is spoken together with the
// ones queued behind it, which are then not spoken again when shown; the
// phrase goes out on the tick that begins its step's display, or at once when
// no display is due.
void AnnounceTick(TickAction action, const Transfer& shown);
