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

struct LabelPlace {
    const char* Name;
    const char* Caption;
    QRect Geometry;
};

inline constexpr LabelPlace LabelPlaces[] = {
    {"Label3", "MESI", {20, 228, 26, 13}},
    {"Label2", "Кэш", {54, 228, 21, 13}},
    {"Label5", "MESI", {114, 228, 26, 13}},
    {"Label4", "Кэш", {150, 228, 21, 13}},
    {"Label7", "MESI", {212, 228, 26, 13}},
    {"Label6", "Кэш", {245, 228, 21, 13}},
    {"Label9", "MESI", {307, 228, 26, 13}},
    {"Label8", "Кэш", {343, 228, 21, 13}},
    {"Label1", "Блоки оперативной памяти", {419, 212, 139, 13}},
};

inline constexpr QRect ProcessorButtonPlaces[] = {
    {8, 212, 89, 17},
    {105, 212, 88, 17},
    {201, 212, 88, 17},
    {296, 212, 97, 17},
};

// Inside Panel1.
inline constexpr QRect ReadButtonPlace{2, 7, 113, 17};
inline constexpr QRect WriteButtonPlace{114, 7, 110, 17};
inline constexpr QRect EvictButtonPlace{2, 24, 134, 17};
inline constexpr QRect PanelPlace{376, 392, 233, 49};

// Processor n's state-letter memo, then its block-number memo 32 pixels right.
inline constexpr QRect StateMemoPlaces[] = {
    {16, 244, 33, 189},
    {112, 244, 33, 189},
    {208, 244, 33, 189},
    {304, 244, 33, 189},
};
inline constexpr int BlockMemoOffset = 32;
inline constexpr QRect HistoryPlace{8, 8, 457, 185};

inline constexpr QRect ClearButtonPlace{496, 120, 105, 49};

// Blocks 1..6 in a left column 94 wide, 7..12 in a right one 91 wide, rows of 24.
inline constexpr QRect BlockButtonPlace(std::uint8_t block) {
    const int row = (block - 1) % 6;
    return block <= 6 ? QRect(395, 238 + 24 * row, 94, 24) : QRect(499, 238 + 24 * row, 91, 24);
}
