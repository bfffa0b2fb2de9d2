// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The model's caption of a shown transfer, as the window's buttons take it.
#pragma once

#include "transfer_queue.h"

#include <QString>

// ShownTransferCaption as a QString: "чтение в кэш1", "запись из кэш1", or
// for a transfer between caches "из кэш3 в кэш1".
QString TransferCaption(const Transfer& shown);
