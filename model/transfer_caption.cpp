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
        // As short as the others, so that it fits the block's button at every scale.
        Append(caption, "из кэш");
        Append(caption, shown.WriteFromCache);
        Append(caption, " во все");
        break;
    case TransferKind::MemoryRead:
    case TransferKind::None:
        Append(caption, "чтение в кэш");
        Append(caption, shown.ReadIntoCache);
        break;
    }
    return caption;
}
