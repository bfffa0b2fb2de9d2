// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batch_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

Captured::Captured() : file(std::tmpfile()) {}

Captured::~Captured() {
    std::fclose(file);
}

std::string Captured::Text() const {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char chunk[4096];
    std::size_t read = 0;
    while ((read = std::fread(chunk, 1, sizeof chunk, file)) != 0) {
        text.append(chunk, read);
    }
    return text;
}

BatchResult RunLesson(const std::string& path, BatchFormat format,
                      const std::function<void()>& betweenPasses) {
    const Captured out;
    const Captured err;
    const int status = RunBatch(path, format, out.File(), err.File(), betweenPasses);
    return {status, out.Text(), err.Text()};
}

std::string WriteLesson(const std::string& name, const std::string& text) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string unique = std::string(test->test_suite_name()) + "." + test->name() + "." + name;
    std::replace(unique.begin(), unique.end(), '/', '.');
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / unique;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

std::string LastLine(const std::string& text) {
    const std::size_t end = text.find_last_not_of('\n');
    const std::size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}
