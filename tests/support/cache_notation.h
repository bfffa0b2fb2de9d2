// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A short notation for the model's state in tests. Caches: "M5 I3 O7" is line
// 1 {M, 5}, line 2 {I, 3}, line 3 {O, 7} (F, Sc and Sm too); the empty string
// is an empty cache.
// The queue: "W3:5 R1:5 C3>1:5", slot 0 first. Each works on the machine it
// is given, the window's when none is.
#pragma once

#include "machine.h"
#include "played_machine.h"
#include "transfer_queue.h"

#include <cstdint>
#include <string>
#include <string_view>

// Fills lines 1.. of the processor's cache and empties the rest.
void SeedCache(std::uint8_t processor, std::string_view lines, Machine& machine = PlayedMachine);

// Seeds all four caches, "|" between processors: "M5 | S7 | | I2".
void SeedCaches(std::string_view caches, Machine& machine = PlayedMachine);

std::string DescribeCache(std::uint8_t processor, const Machine& machine = PlayedMachine);
// In the form SeedCaches takes, with " | " between.
std::string DescribeCaches(const Machine& machine = PlayedMachine);

// One transfer: "W1:5" a write-back of block 5 from cache 1, "R2:5" a read of
// it into cache 2, "C1>2:5" cache 1 sending it into cache 2, "U1:5" cache 1
// sending its written word to the other copies.
std::string DescribeTransfer(const Transfer& transfer);

// The pending transfers, "W1:5 R2:5" for a write-back from cache 1 then a read
// into cache 2, both of block 5; the empty string for an empty queue.
std::string DescribeQueue(const Machine& machine = PlayedMachine);

// Empties the queue and fills slots 0.. in the form DescribeQueue gives.
void SeedQueue(std::string_view queue, Machine& machine = PlayedMachine);

// Clears the window's machine: caches, queue and countdown, and plays MESI again.
void ResetModel();
