// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a block's button says while a bus transfer of that block is on show.
#pragma once

#include "text.h"
#include "transfer_queue.h"

// "чтение в кэш" and the reading processor, "запись из кэш" and the writing
// one, or for a transfer from cache to cache "из кэш", the sender, " в кэш"
// and the receiver ("из кэш3 в кэш1"), no wider than the other two.
Text ShownTransferCaption(const Transfer& shown);
