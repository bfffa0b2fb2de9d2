// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window does beyond its layout and handlers, one behaviour a file:
// each is set up once, from the window's constructor or from the program's start.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QCoreApplication;
class QIcon;
class QPlainTextEdit;
class QWidget;
class TForm1;

// history_undo.cpp: appends the program's sentence as a new last line that
// neither Undo nor Redo can take away or bring back.
void AppendSentence(QPlainTextEdit& memo, const QString& sentence);

// screen_fit.cpp: where a frame that wants to stand at its own top-left goes on
// the available screen: where it is when it fits, else as near as fits; a frame
// larger than the screen keeps its title bar and top-left controls on it.
QPoint FittedTopLeft(const QRect& frame, const QRect& available);
// Puts the window's frame at the layout's place, or as near as its screen allows.
void PlaceOnScreen(QWidget& window);

// minimum_size.cpp: the window cannot be made smaller than its controls.
void HoldEveryControl(QWidget& window);

// enter_key.cpp: Return and the keypad's Enter press the push buttons as Space does.
void PressButtonsOnEnter(TForm1& form);

// teaching_tips.cpp: a short Russian explanation over each control a student
// uses; WordTeachingTips words them anew for the protocol in use.
void AddTeachingTips(TForm1& form);
void WordTeachingTips(TForm1& form);

// window_icon.cpp: the window's icon, from the PNGs built into the program.
QIcon WindowIcon();

// qt_russian.cpp: Qt's own texts (the memos' context menu) in Russian; false
// when the catalogue is not installed, and Qt's texts stay English.
bool LoadQtRussian(QCoreApplication& application);
