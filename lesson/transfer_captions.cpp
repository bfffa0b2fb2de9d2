// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "transfer_captions.h"

#include "transfer_caption.h"

// Makes the captions for processors 1 to ProcessorCount in the constructor, so that Of only has to
// pick one by the transfer's kind and processors. An update is the transfer whose source and
// target are the same processor.
TransferCaptions::TransferCaptions() {
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        reads[p] = ShownTransferCaption({p, 0, 1});
        writeBacks[p] = ShownTransferCaption({0, p, 1});
        updates[p] = ShownTransferCaption({p, p, 1});
        for (std::uint8_t from = 1; from <= ProcessorCount; ++from) {
            sent[from][p] = ShownTransferCaption({p, from, 1});
        }
    }
}

std::string_view TransferCaptions::Of(const Transfer& shown) const {
    // Both numbers go through ValidProcessor before they index an array; a block sent from cache 2
    // to cache 3 takes sent[2][3].
    const std::uint8_t into = ValidProcessor(shown.ReadIntoCache);
    const std::uint8_t from = ValidProcessor(shown.WriteFromCache);
    switch (KindOf(shown)) {
    case TransferKind::Update:
        return View(updates[from]);
    case TransferKind::CacheToCache:
        return View(sent[from][into]);
    case TransferKind::WriteBack:
        return View(writeBacks[from]);
    default:
        return View(reads[into]);
    }
}
