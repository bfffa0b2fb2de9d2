// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "transfer_queue.h"

#include "played_machine.h"

// Sorts a bus transfer by its two processor columns and keeps the waiting ones in parallel
// columns, oldest in slot 0. Appending fills the first free slot and taking the head shifts the
// rest down, so the occupied slots stay one run. The forms without a queue argument pass
// PlayedMachine.Queue to the others.
TransferKind KindOf(const Transfer& transfer) {
    if (transfer.ReadIntoCache != 0) {
        if (transfer.WriteFromCache == 0) {
            return TransferKind::MemoryRead;
        }
        // Writer 3 and reader 1 give CacheToCache; 3 in both columns gives Update.
        return transfer.WriteFromCache == transfer.ReadIntoCache ? TransferKind::Update
                                                                 : TransferKind::CacheToCache;
    }
    return transfer.WriteFromCache != 0 ? TransferKind::WriteBack : TransferKind::None;
}

bool IsSlotFree(const TransferQueue& queue, std::uint8_t slot) {
    return queue.ReadIntoCache[slot] == 0 && queue.WriteFromCache[slot] == 0;
}

bool AppendTransfer(TransferQueue& queue, Transfer transfer) {
    // Stops one short of QueueSlots, so the last slot stays free for TakeHeadTransfer to shift
    // down.
    for (std::uint8_t k = 0; k < QueueCapacity; ++k) {
        if (IsSlotFree(queue, k)) {
            queue.ReadIntoCache[k] = transfer.ReadIntoCache;
            queue.WriteFromCache[k] = transfer.WriteFromCache;
            queue.TransferBlock[k] = transfer.TransferBlock;
            return true;
        }
    }
    return false;
}

Transfer TakeHeadTransfer(TransferQueue& queue) {
    // On an empty queue both processor columns read 0, and KindOf calls the result None.
    const Transfer head{queue.ReadIntoCache[0], queue.WriteFromCache[0], queue.TransferBlock[0]};
    for (std::uint8_t i = 1; i < QueueSlots; ++i) {
        queue.ReadIntoCache[i - 1] = queue.ReadIntoCache[i];
        queue.WriteFromCache[i - 1] = queue.WriteFromCache[i];
        queue.TransferBlock[i - 1] = queue.TransferBlock[i];
    }
    return head;
}

void ResetTransferQueue(TransferQueue& queue) {
    queue = {};
}

bool IsSlotFree(std::uint8_t slot) {
    return IsSlotFree(PlayedMachine.Queue, slot);
}

bool AppendTransfer(Transfer transfer) {
    return AppendTransfer(PlayedMachine.Queue, transfer);
}

Transfer TakeHeadTransfer() {
    return TakeHeadTransfer(PlayedMachine.Queue);
}

void ResetTransferQueue() {
    ResetTransferQueue(PlayedMachine.Queue);
}
