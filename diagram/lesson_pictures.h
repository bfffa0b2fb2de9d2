// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// --pictures: the picture of every step of a lesson, as «Сохранить рисунок…»
// saves it, for a lecture's slides, without a window. The folder is made
// whole or not at all: the pictures are written into a folder of their own
// beside it, which then takes its name.
#pragma once

#include "diagram_layout.h"

#include "lesson.h"

#include <QFont>
#include <QString>

struct PicturesAsked {
    QString Folder; // made by the run; it may not exist, or be empty
    ArrowView View = ArrowView::Both;
    bool StepAlone = false; // each step's arrows alone, large
    QFont Font;             // the window's, at which the diagram is laid out
};

// Why the lesson's pictures cannot go into the folder (the place and the
// reason, in Russian), or empty: a lesson with no step, a folder that holds
// something, a file of that name, a parent folder that is not there.
QString PicturesRefusal(const Lesson& lesson, const QString& folder);

// The lesson's steps run on the model from empty caches under CurrentProtocol,
// each step's picture written as step-01.png (and step-01.svg where the build
// has Qt SVG). Returns the number of steps drawn; 0 with `error` (the place
// and the reason, in Russian) when nothing was written.
std::size_t WriteLessonPictures(const Lesson& lesson, const PicturesAsked& asked, QString& error);
