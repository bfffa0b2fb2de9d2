// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The protocol the diagram draws: the one the main window plays. The main
// window may change it later, when an exercise practises another protocol
// (its caches then empty); the diagram then draws the new protocol's states
// and arrows, and its timeline starts afresh from those empty caches: a step
// lights its own protocol's arrows, and the strip holds the steps of one.
#include "diagram_window.h"

#include "diagram_view.h"
#include "step_texts.h"
#include "timeline_strip.h"

#include "played_machine.h"
#include "protocol.h"

namespace {

QString NameOf(std::uint8_t protocol) {
    const std::string_view name = ProtocolName(protocol);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

QString RestartWords(std::uint8_t former, std::uint8_t now) {
    return QStringLiteral("Протокол сменился на %1: лента шагов начинается заново, прежние "
                          "шаги по %2 на ней не показываются.")
        .arg(NameOf(now), NameOf(former));
}

// MESI, the program's own, goes unnamed in the title, as in the main window's.
void DiagramWindow::ShowProtocol() {
    const std::uint8_t protocol = timeline.Protocol();
    setWindowTitle(protocol == protocolMesi
                       ? QStringLiteral("Диаграмма состояний")
                       : QStringLiteral("Диаграмма состояний ") + NameOf(protocol));
    View->SetProtocol(protocol);
    View->setAccessibleName(DiagramName(protocol));
}

void DiagramWindow::ProtocolChanged() {
    if (timeline.Count() != 0) {
        formerProtocol = timeline.Protocol();
    }
    timeline.Start(PlayedMachine);
    latest.Number = 0;
    lessonNumbers.clear();
    ShowProtocol();
    // Short enough for the strip at its narrowest; the step's line says why.
    Strip->SetNote(formerProtocol != 0 ? QStringLiteral("Лента начата заново") : QString());
    following = true;
    pending = false;
    followQueued = false;
    ShowStep(0);
    // Another protocol's diagram wants another size.
    if (isVisible()) {
        Place();
    }
}
