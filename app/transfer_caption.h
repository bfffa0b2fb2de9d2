// What a block's button says while a bus transfer of that block is on show.
#pragma once

#include "transfer_queue.h"

#include <QString>

// "чтение в кэш" or "запись из кэш", then the processor whose cache reads or writes.
QString TransferCaption(const Transfer& shown);
