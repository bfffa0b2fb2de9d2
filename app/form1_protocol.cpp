// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The protocol the window plays, named wherever the window names it. With
// MESI, the program's own, the window reads as it always has: the title
// «Form1» and «MESI» over the state columns.
#include "form1.h"

#include "form1_layout.h"
#include "window_behaviours.h"

#include "lesson_writer.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "protocol.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool CachesEmpty() {
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        if (Caches[p][1].State != csEmpty) {
            return false;
        }
    }
    return true;
}

} // namespace

bool TForm1::UseProtocol(std::uint8_t protocol) {
    if (BusyTicks != 0 || !CachesEmpty()) {
        return false;
    }
    const bool changed = ValidProtocol(CurrentProtocol) != ValidProtocol(protocol);
    CurrentProtocol = ValidProtocol(protocol);
    ShowProtocol();
    if (changed) {
        emit ProtocolChanged();
    }
    return true;
}

void TForm1::ShowProtocol() {
    const std::uint8_t protocol = ValidProtocol(CurrentProtocol);
    const QString name = FromUtf8(ProtocolName(protocol));
    // Another protocol than MESI is named where the student looks first.
    setWindowTitle(protocol == protocolMesi ? QStringLiteral("Form1")
                                            : QStringLiteral("Form1 — ") + name);
    setAccessibleDescription(QStringLiteral("Симулятор протокола когерентности кэшей ") + name);
    const QString letters = FromUtf8(FormatStateLetters(protocol, " или "));
    for (std::uint8_t i = 0; i < ProcessorCount; ++i) {
        const ProcessorControl& row = ProcessorControls[i];
        // The column of state letters is headed by the protocol whose letters
        // it shows. A name longer than MESI's (MOESI) widens the label to the
        // left, over the gap there: its end keeps its distance from «Кэш».
        QLabel* label = this->*row.StateLabel.Member;
        label->setText(name);
        const QFontMetrics metrics = label->fontMetrics();
        const int extra = metrics.horizontalAdvance(name) -
                          metrics.horizontalAdvance(QString::fromUtf8(StateLabelCaption));
        label->setGeometry(
            ProcessorPlaces[i].StateLabel.adjusted(extra > 0 ? -extra - 1 : 0, 0, 0, 0));
        QPlainTextEdit* memo = this->*row.StateMemo.Member;
        memo->setAccessibleName((this->*row.Button.Member)->text() + QStringLiteral(", ") + name);
        memo->setAccessibleDescription(
            QStringLiteral("Состояния строк кэша процессора%1: %2").arg(i + 1).arg(letters));
    }
    WordTeachingTips(*this);
}
