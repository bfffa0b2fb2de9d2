// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "transfer_caption.h"

Text ShownTransferCaption(const Transfer& shown) {
    Text caption{};
    const bool writeBack = shown.WriteFromCache != 0;
    Append(caption, writeBack ? "запись из кэш" : "чтение в кэш");
    Append(caption, static_cast<std::uint8_t>(shown.ReadIntoCache + shown.WriteFromCache));
    return caption;
}
