// A read or a write of one memory block by the selected processor.
#pragma once

#include "text.h"

#include <cstdint>

// Carries out the access under MESI across all four caches, queues its bus
// transfers, logs its sentence and starts a busy period. While a busy period
// lasts the click is refused and changes nothing. Returns the caption for the
// clicked button: empty when accepted, "блок " and the block when refused.
Text AccessBlock(std::uint8_t block);
