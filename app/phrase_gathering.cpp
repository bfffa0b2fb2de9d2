// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "phrase_gathering.h"

#include "announcer.h"
#include "form1.h"
#include "transfer_caption_qt.h"

#include <QStringList>

namespace {

// Gathers what a step says into the announcer's Pending text and speaks it as one phrase.
// Sentences only wait there; a caption or a tick adds its own piece and speaks the whole.
// TransfersAhead, kept between ticks, counts queued transfers already spoken. With no Form1 or no
// announcer, nothing is gathered or spoken.
Announcer* WindowAnnouncer() {
    return Form1 != nullptr ? FindAnnouncer(Form1) : nullptr;
}

// Sentences and refusals are each a sentence of the phrase.
void AddPiece(Announcer& announcer, const QString& piece) {
    if (!announcer.Pending.isEmpty()) {
        announcer.Pending += QStringLiteral(". ");
    }
    announcer.Pending += piece;
}

void SpeakPending(Announcer& announcer) {
    if (!announcer.Pending.isEmpty()) {
        announcer.Speak(announcer.Pending);
        announcer.Pending.clear();
    }
}

// The transfer just shown and those queued behind it, in the order they show.
QString TransferRun(const Transfer& shown, std::uint8_t& queued) {
    QStringList captions{TransferCaption(shown)};
    queued = 0;
    // Stops at the first free slot, so waiting transfers must fill the queue from slot 0 without
    // gaps. The count leaves out the shown transfer.
    for (std::uint8_t slot = 0; slot < QueueCapacity && !IsSlotFree(slot); ++slot) {
        captions << TransferCaption(
            {ReadIntoCache[slot], WriteFromCache[slot], TransferBlock[slot]});
        ++queued;
    }
    return captions.join(QStringLiteral(", "));
}

} // namespace

void MakeAnnouncer(QWidget* window) {
    if (FindAnnouncer(window) == nullptr) {
        new Announcer(window);
    }
}

void AnnounceSentence(const QString& sentence) {
    if (Announcer* announcer = WindowAnnouncer()) {
        AddPiece(*announcer, sentence);
    }
}

void AnnounceCaption(const QString& caption) {
    Announcer* announcer = WindowAnnouncer();
    if (announcer == nullptr || caption.isEmpty()) {
        return;
    }
    AddPiece(*announcer, caption);
    SpeakPending(*announcer);
}

void AnnounceBeside(const QString& phrase) {
    if (Announcer* announcer = WindowAnnouncer()) {
        // Goes past Pending, so sentences already gathered keep waiting for their own step.
        announcer->Speak(phrase);
    }
}

void AnnounceTick(TickAction action, const Transfer& shown) {
    // With BusyTicks at 0 a None tick goes on, so a step that shows no transfer still gets its
    // sentences spoken.
    if (action == TickAction::None && BusyTicks != 0) {
        return; // the display of the step is still to begin
    }
    Announcer* announcer = WindowAnnouncer();
    if (announcer == nullptr) {
        return;
    }
    if (action == TickAction::Show) {
        // The first Show names the whole run. With two transfers queued it speaks three captions
        // and sets the count to 2; the next two Shows count down to 0 and add no caption.
        if (announcer->TransfersAhead > 0) {
            --announcer->TransfersAhead;
        } else {
            AddPiece(*announcer, TransferRun(shown, announcer->TransfersAhead));
        }
    } else if (action == TickAction::Redraw) {
        announcer->TransfersAhead = 0;
    }
    SpeakPending(*announcer);
}
