// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "transfer_caption.h"

Text ShownTransferCaption(const Transfer& shown) {
    Text caption{};
    switch (KindOf(shown)) {
    case TransferKind::CacheToCache:
        Append(caption, "из кэш");
        Append(caption, shown.WriteFromCache);
        Append(caption, " в кэш");
        Append(caption, shown.ReadIntoCache);
        break;
    case TransferKind::WriteBack:
        Append(caption, "запись из кэш");
        Append(caption, shown.WriteFromCache);
        break;
    case TransferKind::Update:
        Append(caption, "обновление из кэш");
        Append(caption, shown.WriteFromCache);
        break;
    case TransferKind::MemoryRead:
    case TransferKind::None:
        Append(caption, "чтение в кэш");
        Append(caption, shown.ReadIntoCache);
        break;
    }
    return caption;
}
