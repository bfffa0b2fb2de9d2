// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batch_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// The tests' folder as the program started: a test may point TMPDIR elsewhere.
const std::string TestFolder = testing::TempDir();

// A path in the tests' folder that names the running test.
std::filesystem::path TestFile(const std::string& name) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // This works only inside a running test, as current_test_info() is null outside one. The names
    // of a parameterized test hold slashes, which a path would take for folders, so
    // "Lessons/BusExpects" becomes "Lessons.BusExpects".
    std::string unique = std::string(test->test_suite_name()) + "." + test->name() + "." + name;
    std::replace(unique.begin(), unique.end(), '/', '.');
    return std::filesystem::path(TestFolder) / unique;
}

} // namespace

Captured::Captured() {
    // Counted over the whole process, so the two streams of one run get files of their own,
    // captured.1 and captured.2 at first.
    static unsigned made = 0;
    path = TestFile("captured." + std::to_string(++made)).string();
    // Opened to write and to read back, in binary so that line ends stay as printed. On failure
    // the pointer stays null, which callers check through File().
    file = std::fopen(path.c_str(), "w+b");
    EXPECT_NE(file, nullptr) << path;
}

Captured::~Captured() {
    // Closed before it is removed: Windows does not delete an open file.
    if (file != nullptr) {
        std::fclose(file);
    }
    std::remove(path.c_str());
}

std::string Captured::Text() const {
    if (file == nullptr) {
        return {};
    }
    // C asks for a flush or a reposition between writing to a stream and reading it.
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
    return RunLesson(path, BatchOptions{format, 0}, betweenPasses);
}

BatchResult RunLesson(const std::string& path, const BatchOptions& options,
                      const std::function<void()>& betweenPasses) {
    const Captured out;
    const Captured err;
    if (out.File() == nullptr || err.File() == nullptr) {
        return {-1, {}, {}};
    }
    const int status = RunBatch(path, options, out.File(), err.File(), betweenPasses);
    // Both strings are built before out and err are destroyed, which removes their files.
    return {status, out.Text(), err.Text()};
}

BatchResult CompareLesson(const std::string& path, const ComparisonOptions& options) {
    const Captured out;
    const Captured err;
    if (out.File() == nullptr || err.File() == nullptr) {
        return {-1, {}, {}};
    }
    const int status = RunComparison(path, options, out.File(), err.File());
    return {status, out.Text(), err.Text()};
}

std::string WriteLesson(const std::string& name, const std::string& text) {
    const std::filesystem::path path = TestFile(name);
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

std::string LastLine(const std::string& text) {
    // "a\nb\n" gives end 2 and start 1: one character from 2. With no earlier newline start is
    // npos, and end - start wraps round to end + 1, the length of the only line.
    const std::size_t end = text.find_last_not_of('\n');
    const std::size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}
