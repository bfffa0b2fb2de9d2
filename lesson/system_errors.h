// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The system's errors in Russian, for every message about a file: the batch
// run's, the recorder's and the exercise's. The C library's own words are
// English, and would not say what the student was doing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// What the program was doing with the file when the error came.
enum class FileUse : std::uint8_t {
    Read,  // opening or reading it
    Write, // creating or writing it
    Reach, // finding it: a folder on its path would not open
};

struct SystemError {
    int Code; // errno
    std::string_view Reading;
    std::string_view Writing;
    std::string_view Reaching; // empty: as Reading
};

// Every error the table words; an error not in it is named by its number.
std::span<const SystemError> SystemErrors();

// The reason, in Russian, for the error number `code` met while doing `use`.
std::string SystemErrorReason(int code, FileUse use);
