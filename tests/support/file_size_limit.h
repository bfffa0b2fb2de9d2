// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A disk that fills up, for a test of this process: while a FileSizeLimit
// lives, a write that would take a file past the limit fails (EFBIG) as a
// write to a full disk fails, with the signal that would end the process
// ignored. Only on POSIX systems; Active() says whether it holds.
#pragma once

#include <cstdint>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

class FileSizeLimit {
  public:
    bool Active() const { return active; }

    explicit FileSizeLimit(std::uint64_t bytes) {
#ifndef _WIN32
        active = getrlimit(RLIMIT_FSIZE, &before) == 0;
        rlimit limit = before;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        ignored = std::signal(SIGXFSZ, SIG_IGN);
        active = active && setrlimit(RLIMIT_FSIZE, &limit) == 0;
#else
        static_cast<void>(bytes);
#endif
    }
    ~FileSizeLimit() {
#ifndef _WIN32
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, ignored);
#endif
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    bool active = false;
#ifndef _WIN32
    rlimit before{};
    void (*ignored)(int) = SIG_DFL;
#endif
};
