// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Drives the real window as a student would, in a short script, and reads back
// what the window shows. Steps, separated by blanks:
//   P3       click RadioButton3          R / W / X  click rd / wr / cl
//   B7       click Button7               C          click Button13
//   T20      call the tick handler twenty times
//   @7=text  Button7 reads "text" (the rest of the step; "_" stands for a blank)
//   #2=S5_I7 processor 2's memos show rows "S","I" and "5","7" ("#2=" for none)
//   busy=2   BusyTicks is 2
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TForm1;

enum class Ticks { ByHand, ByTimer };

// Opens a fresh window over an empty model and waits until it is active.
// ByHand stops its timer, so that the test calls the tick handler itself.
// Returns false if the window never became active.
bool OpenWindow(std::unique_ptr<TForm1>& form, Ticks ticks = Ticks::ByHand);

QStringList HistoryLines(const TForm1& form);

// Runs the script; returns the empty string or what went wrong, with the step.
QString RunScript(TForm1& form, const QString& script);

// Processor p's memos as a row list: "S5 I7", the same form SeedCache takes.
QString ShownCache(TForm1& form, int processor);
