// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The model's caption of a shown transfer, as the window's buttons take it.
#pragma once

#include "transfer_queue.h"

#include <QString>

// "чтение в кэш" or "запись из кэш", then the processor whose cache reads or writes.
QString TransferCaption(const Transfer& shown);
