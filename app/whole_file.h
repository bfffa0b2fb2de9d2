// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A file a window saves for the user (the exercise's answers, the diagram's
// picture): written whole or not at all, and a failure said in Russian.
#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

// Writes `bytes` into `file` (not yet open) and commits it; false leaves any
// file of that name as it was.
bool WriteWholeFile(QSaveFile& file, const QByteArray& bytes);

// Why WriteWholeFile failed, in Russian, from the same table as the batch
// run's messages: «нет места на диске», «нет прав на запись», …
QString WholeFileFailure(const QSaveFile& file);
