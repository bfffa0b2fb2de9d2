// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The batch run as the tests run it: on a lesson written for the test, with
// what it prints on each stream captured.
#pragma once

#include "batch_run.h"
#include "compare_run.h"

#include <cstdio>
#include <functional>
#include <string>

// A file the run writes to, read back as a string: named after the running
// test, not std::tmpfile, which Windows makes in the drive's root, where tests
// side by side may not get one.
class Captured {
  public:
    Captured();
    ~Captured();
    Captured(const Captured&) = delete;
    Captured& operator=(const Captured&) = delete;

    std::FILE* File() const { return file; }
    std::string Text() const;

  private:
    std::string path;
    std::FILE* file;
};

struct BatchResult {
    int Status;
    std::string Out;
    std::string Err;
};

BatchResult RunLesson(const std::string& path, BatchFormat format = BatchFormat::Text,
                      const std::function<void()>& betweenPasses = {});
BatchResult RunLesson(const std::string& path, const BatchOptions& options,
                      const std::function<void()>& betweenPasses = {});

BatchResult CompareLesson(const std::string& path, const ComparisonOptions& options);

// Writes the lesson under a name of the running test's own (CTest runs the
// tests side by side, each a process) and returns its path.
std::string WriteLesson(const std::string& name, const std::string& text);

std::string LastLine(const std::string& text);
