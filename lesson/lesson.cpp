// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lesson.h"

bool operator==(const CacheExpect& a, const CacheExpect& b) {
    if (a.Count != b.Count) {
        return false;
    }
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
