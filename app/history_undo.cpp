// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The history's undo stack holds only what the user typed: a sentence of the
// program is appended outside it, so Ctrl+Z, Ctrl+Shift+Z and the context menu's
// Undo and Redo can never remove or bring back what happened to the caches.
#include "window_behaviours.h"

#include <QPlainTextEdit>
#include <QTextDocument>

void AppendSentence(QPlainTextEdit& memo, const QString& sentence) {
    QTextDocument* document = memo.document();
    // Turning undo off also empties the stack: an edit recorded before the
    // sentence would, undone after it, act on positions the sentence moved.
    document->setUndoRedoEnabled(false);
    memo.appendPlainText(sentence);
    document->setUndoRedoEnabled(true);
}
