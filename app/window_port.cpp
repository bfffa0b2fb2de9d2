// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The model's view of the window: the selections it reads and the history it
// writes.
#include "window_port.h"

#include "form1.h"
#include "phrase_gathering.h"
#include "window_behaviours.h"

#include <QPlainTextEdit>
#include <QRadioButton>

std::uint8_t SelectedProcessor() {
    const auto buttons = Form1->ProcessorButtons();
    for (std::uint8_t i = 0; i + 1 < ProcessorCount; ++i) {
        if (buttons[i]->isChecked()) {
            return i + 1;
        }
    }
    return ProcessorCount;
}

bool ReadSelected() {
    return Form1->rd->isChecked();
}

void AppendHistory(std::string_view sentence) {
    const QString line =
        QString::fromUtf8(sentence.data(), static_cast<qsizetype>(sentence.size()));
    AppendSentence(*Form1->History, line);
    AnnounceSentence(line);
}
