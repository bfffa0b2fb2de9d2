// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The caption of every transfer a step can show, made once: the reports give
// them after every step of a long lesson.
#pragma once

#include "text.h"
#include "transfer_queue.h"

#include "cache_table.h"

#include <string_view>

class TransferCaptions {
  public:
    TransferCaptions();

    // What the block's button says while the transfer is on show.
    std::string_view Of(const Transfer& shown) const;

  private:
    Text reads[ProcessorCount + 1] = {};
    Text writeBacks[ProcessorCount + 1] = {};
    Text updates[ProcessorCount + 1] = {};
    Text sent[ProcessorCount + 1][ProcessorCount + 1] = {}; // [from][into]
};
