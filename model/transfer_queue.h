// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The bus transfers waiting to be shown, oldest first in slot 0.
//
// Each occupied slot is one transfer of one block: a read from memory into a
// cache (ReadIntoCache holds that processor), a write-back from a cache to
// memory (WriteFromCache holds it), or, where the protocol has an owner that
// answers a miss, the block sent from the owner's cache into the reader's
// (WriteFromCache holds the sender, ReadIntoCache the receiver; never the same
// processor), or, where the protocol updates copies, a written word sent from
// the writer's cache to the other copies (both columns hold the writer). The
// occupied slots form one run from slot 0; a slot is free when both processor
// columns are 0.
#pragma once

#include <cstdint>

// A read or write queues at most two transfers (a write-back and a read, or one
// transfer from cache to cache), and only on an empty queue;
// after it, one processor may hold all twelve blocks Modified, and clearing its
// cache queues twelve write-backs more. Fourteen is therefore the most that can
// be pending. The last slot is the free tail that removing the head moves up.
inline constexpr std::uint8_t QueueCapacity = 14;
inline constexpr std::uint8_t QueueSlots = QueueCapacity + 1;

struct TransferQueue {
    std::uint8_t ReadIntoCache[QueueSlots];
    std::uint8_t WriteFromCache[QueueSlots];
    std::uint8_t TransferBlock[QueueSlots];
};

// The queue of the machine the window plays (played_machine.h), column by column.
using QueueColumn = std::uint8_t[QueueSlots];
extern QueueColumn& ReadIntoCache;
extern QueueColumn& WriteFromCache;
extern QueueColumn& TransferBlock;

struct Transfer {
    std::uint8_t ReadIntoCache;
    std::uint8_t WriteFromCache;
    std::uint8_t TransferBlock;
};

enum class TransferKind : std::uint8_t { None, MemoryRead, WriteBack, CacheToCache, Update };

// What the transfer's columns say it is; None for a free slot.
TransferKind KindOf(const Transfer& transfer);

// Each works on the queue it is given; the form without one, on the window's.

bool IsSlotFree(const TransferQueue& queue, std::uint8_t slot);
bool IsSlotFree(std::uint8_t slot);

// Puts the transfer into the first free slot. Returns false, changing nothing,
// only if every slot within the capacity is taken.
bool AppendTransfer(TransferQueue& queue, Transfer transfer);
bool AppendTransfer(Transfer transfer);

// Takes the head and moves every later slot one place toward it; the free
// tail slot fills the place it leaves.
Transfer TakeHeadTransfer(TransferQueue& queue);
Transfer TakeHeadTransfer();

// Empties every slot.
void ResetTransferQueue(TransferQueue& queue);
void ResetTransferQueue();
