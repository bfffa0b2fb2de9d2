// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "transfer_queue.h"

// Holds the queue in three parallel columns that change together at one index. Appending fills the
// first free slot and taking shifts the rest down, so these functions leave no gap and slot 0
// stays the oldest.
std::uint8_t ReadIntoCache[QueueSlots] = {};
std::uint8_t WriteFromCache[QueueSlots] = {};
std::uint8_t TransferBlock[QueueSlots] = {};

TransferKind KindOf(const Transfer& transfer) {
    if (transfer.ReadIntoCache != 0) {
        return transfer.WriteFromCache != 0 ? TransferKind::CacheToCache : TransferKind::MemoryRead;
    }
    return transfer.WriteFromCache != 0 ? TransferKind::WriteBack : TransferKind::None;
}

bool IsSlotFree(std::uint8_t slot) {
    return ReadIntoCache[slot] == 0 && WriteFromCache[slot] == 0;
}

// A transfer with both processors 0 is accepted, yet its slot still counts as free and the next
// append overwrites it.
bool AppendTransfer(Transfer transfer) {
    for (std::uint8_t k = 0; k < QueueCapacity; ++k) {
        if (IsSlotFree(k)) {
            ReadIntoCache[k] = transfer.ReadIntoCache;
            WriteFromCache[k] = transfer.WriteFromCache;
            TransferBlock[k] = transfer.TransferBlock;
            return true;
        }
    }
    return false;
}

Transfer TakeHeadTransfer() {
    const Transfer head{ReadIntoCache[0], WriteFromCache[0], TransferBlock[0]};
    // Slot 14 lies beyond QueueCapacity and is not filled by appending, so its zeros free slot 13
    // here even when the queue was full.
    for (std::uint8_t i = 1; i < QueueSlots; ++i) {
        ReadIntoCache[i - 1] = ReadIntoCache[i];
        WriteFromCache[i - 1] = WriteFromCache[i];
        TransferBlock[i - 1] = TransferBlock[i];
    }
    return head;
}

void ResetTransferQueue() {
    for (std::uint8_t k = 0; k < QueueSlots; ++k) {
        ReadIntoCache[k] = 0;
        WriteFromCache[k] = 0;
        TransferBlock[k] = 0;
    }
}
