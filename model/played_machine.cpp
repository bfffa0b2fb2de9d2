// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "played_machine.h"

#include "busy_countdown.h"
#include "protocol.h"

// Bound at compile time to the fields, so they are ready before any code runs.
Machine PlayedMachine = StartingMachine(protocolMesi);

CacheRows& Caches = PlayedMachine.Caches;
QueueColumn& ReadIntoCache = PlayedMachine.Queue.ReadIntoCache;
QueueColumn& WriteFromCache = PlayedMachine.Queue.WriteFromCache;
QueueColumn& TransferBlock = PlayedMachine.Queue.TransferBlock;
std::uint8_t& BusyTicks = PlayedMachine.BusyTicks;
std::uint8_t& CurrentProtocol = PlayedMachine.Protocol;
