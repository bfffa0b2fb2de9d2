// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a block's button says while a bus transfer of that block is on show.
#pragma once

#include "text.h"
#include "transfer_queue.h"

// "чтение в кэш" or "запись из кэш", then the processor whose cache reads or writes.
Text ShownTransferCaption(const Transfer& shown);
