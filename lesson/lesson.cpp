// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lesson.h"

// Equality for the data of a lesson, built up from cache lines and transfers to whole items, so
// that a prediction can be compared with what was found. Arrays with a Count are compared only
// that far, and whatever lies beyond it has no say. An item compares just the member its kind
// names, since the others are not set.
bool operator==(const CacheExpect& a, const CacheExpect& b) {
    if (a.Count != b.Count) {
        return false;
    }
    // The second bound keeps a Count above LineCount from reading past the array.
    for (std::uint8_t i = 0; i < a.Count && i < LineCount; ++i) {
        if (a.Lines[i].State != b.Lines[i].State || a.Lines[i].Block != b.Lines[i].Block) {
            return false;
        }
    }
    return true;
}

bool operator==(const CachesExpect& a, const CachesExpect& b) {
    return a.Caches == b.Caches;
}

bool operator==(const BlockExpect& a, const BlockExpect& b) {
    return a.Block == b.Block && a.States == b.States;
}

bool operator==(const LessonStep& a, const LessonStep& b) {
    return a.Processor == b.Processor && a.Operation == b.Operation && a.Block == b.Block;
}

bool operator==(const BusTransfer& a, const BusTransfer& b) {
    return a.WriteFromCache == b.WriteFromCache && a.ReadIntoCache == b.ReadIntoCache;
}

bool operator==(const BusExpect& a, const BusExpect& b) {
    if (a.Count != b.Count) {
        return false;
    }
    // Order matters: W3 then R1 is not equal to R1 then W3.
    for (std::uint8_t i = 0; i < a.Count && i < QueueCapacity; ++i) {
        if (!(a.Transfers[i] == b.Transfers[i])) {
            return false;
        }
    }
    return true;
}

bool operator==(const LessonItem& a, const LessonItem& b) {
    if (a.Kind != b.Kind || a.Line != b.Line) {
        return false;
    }
    switch (a.Kind) {
    case ItemKind::Step:
        return a.Step == b.Step;
    case ItemKind::ExpectCaches:
        return a.Caches == b.Caches;
    case ItemKind::ExpectBlock:
        return a.Block == b.Block;
    case ItemKind::ExpectWriteBack:
        return a.WriteBack == b.WriteBack;
    case ItemKind::ExpectBus:
        return a.Bus == b.Bus;
    }
    // Reached only by a kind outside the enumeration.
    return false;
}
