// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where each control of the window stands, in pixels at 96 dpi, relative to
// its parent's client area.
#pragma once

#include <QRect>

#include <cstdint>

inline constexpr int FormLeft = 77;
inline constexpr int FormTop = 78;
inline constexpr int FormOuterWidth = 631;
inline constexpr int FormOuterHeight = 479;

// Ticks every 15 ms: a transfer on show for twenty ticks stays for a fifth to
// a third of a second, as on the platform timers this simulator was paced for.
inline constexpr int TickIntervalMs = 15;

// Processor n's controls, row n - 1: its radio button, the labels over its two
// memos, and its state-letter memo; its block-number memo stands BlockMemoOffset
// pixels right of that.
struct ProcessorPlace {
    QRect Button;
    QRect StateLabel;
    QRect BlockLabel;
    QRect StateMemo;
};

inline constexpr ProcessorPlace ProcessorPlaces[] = {
    {.Button = {8, 212, 89, 17},
     .StateLabel = {20, 228, 26, 13},
     .BlockLabel = {54, 228, 21, 13},
     .StateMemo = {16, 244, 33, 189}},
    {.Button = {105, 212, 88, 17},
     .StateLabel = {114, 228, 26, 13},
     .BlockLabel = {150, 228, 21, 13},
     .StateMemo = {112, 244, 33, 189}},
    {.Button = {201, 212, 88, 17},
     .StateLabel = {212, 228, 26, 13},
     .BlockLabel = {245, 228, 21, 13},
     .StateMemo = {208, 244, 33, 189}},
    {.Button = {296, 212, 97, 17},
     .StateLabel = {307, 228, 26, 13},
     .BlockLabel = {343, 228, 21, 13},
     .StateMemo = {304, 244, 33, 189}},
};
inline constexpr int BlockMemoOffset = 32;
inline constexpr const char* StateLabelCaption = "MESI";
inline constexpr const char* BlockLabelCaption = "Кэш";

inline constexpr QRect MemoryLabelPlace{419, 212, 139, 13};
inline constexpr const char* MemoryLabelCaption = "Блоки оперативной памяти";

// Inside Panel1.
inline constexpr QRect ReadButtonPlace{2, 7, 113, 17};
inline constexpr QRect WriteButtonPlace{114, 7, 110, 17};
inline constexpr QRect EvictButtonPlace{2, 24, 134, 17};
inline constexpr QRect PanelPlace{376, 392, 233, 49};

inline constexpr QRect HistoryPlace{8, 8, 457, 185};

inline constexpr QRect ClearButtonPlace{496, 120, 105, 49};

// Blocks 1..6 in a left column 94 wide, 7..12 in a right one 91 wide, rows of 24.
inline constexpr QRect BlockButtonPlace(std::uint8_t block) {
    const int row = (block - 1) % 6;
    return block <= 6 ? QRect(395, 238 + 24 * row, 94, 24) : QRect(499, 238 + 24 * row, 91, 24);
}
