// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The batch run of a generated lesson against the model's own cost for the
// same steps, side by side and interleaved, and the batch run's peak memory
// at two lesson lengths.
//
//   mesi_lesson_batch_benchmark PROGRAM [STEPS] [REPETITIONS]
//
// PROGRAM is mesi-simulator; it runs "--batch LESSON" with its output to
// /dev/null. The model's cost is the same steps applied in this process, each
// with its ticks until idle, through a stand-in for the window that costs
// nothing. Prints "NAME VALUE" lines: the medians, their ratio, and the peak
// resident memory of a 1,000-step and a STEPS-step lesson.
#include "null_window_port.h"

#include "lesson.h"
#include "lesson_writer.h"

#include "block_access.h"
#include "block_eviction.h"
#include "busy_countdown.h"
#include "cache_table.h"
#include "transfer_queue.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t ShortSteps = 1000;

// A fixed mix over all processors and blocks: reads, writes, removals and,
// now and then, a clearing, so that hits, misses, invalidations and
// write-backs all occur.
std::vector<LessonStep> MakeSteps(std::size_t count) {
    std::vector<LessonStep> steps(count);
    std::minstd_rand random(2026);
    for (LessonStep& step : steps) {
        const unsigned kind = random() % 100;
        step.Processor = static_cast<std::uint8_t>(random() % ProcessorCount + 1);
        step.Operation = kind < 50 ? opRead : kind < 85 ? opWrite : kind < 99 ? opEvict : opClear;
        step.Block =
            step.Operation == opClear ? 0 : static_cast<std::uint8_t>(random() % BlockCount + 1);
    }
    return steps;
}

void WriteLesson(const std::string& path, const std::vector<LessonStep>& steps) {
    std::ofstream file(path, std::ios::binary);
    // One expect, which holds, so that the run has something to check and exits 0.
    file << "expect | | |\n";
    for (const LessonStep& step : steps) {
        file << FormatLessonStep(step) << '\n';
    }
}

// The steps on the model alone, as the window would run them once idle.
double ModelMilliseconds(const std::vector<LessonStep>& steps) {
    ResetCaches();
    ResetTransferQueue();
    BusyTicks = 0;
    const Clock::time_point start = Clock::now();
    for (const LessonStep& step : steps) {
        BenchProcessor = step.Processor;
        BenchRead = step.Operation == opRead;
        switch (step.Operation) {
        case opRead:
        case opWrite:
            AccessBlock(step.Block);
            break;
        case opEvict:
            EvictBlock(step.Block);
            break;
        default:
            ClearCache();
            break;
        }
        for (Transfer shown{}; BusyTicks != 0;) {
            CountDownTick(shown);
        }
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct BatchRun {
    double Milliseconds;
    long PeakKib;
    int Status;
};

BatchRun RunBatch(const std::string& program, const std::string& lesson) {
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execl(program.c_str(), program.c_str(), "--batch", lesson.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
            usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [STEPS] [REPETITIONS]\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1];
    const std::size_t count = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1000000;
    const int repetitions = argc > 3 ? std::atoi(argv[3]) : 5;
    char folder[] = "/tmp/mesi-lesson-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string shortLesson = std::string(folder) + "/short.mesi";
    const std::string longLesson = std::string(folder) + "/long.mesi";
    const std::vector<LessonStep> steps = MakeSteps(count);
    WriteLesson(shortLesson, MakeSteps(ShortSteps));
    WriteLesson(longLesson, steps);

    std::vector<double> model;
    std::vector<double> batch;
    std::vector<double> shortPeak;
    std::vector<double> longPeak;
    int failures = 0;
    for (int i = 0; i < repetitions; ++i) {
        // Interleaved, in alternating order, so that a drift of the machine's
        // load favours neither side.
        const bool modelFirst = i % 2 == 0;
        if (modelFirst) {
            model.push_back(ModelMilliseconds(steps));
        }
        const BatchRun run = RunBatch(program, longLesson);
        batch.push_back(run.Milliseconds);
        longPeak.push_back(static_cast<double>(run.PeakKib));
        failures += run.Status == 0 ? 0 : 1;
        if (!modelFirst) {
            model.push_back(ModelMilliseconds(steps));
        }
        const BatchRun small = RunBatch(program, shortLesson);
        shortPeak.push_back(static_cast<double>(small.PeakKib));
        failures += small.Status == 0 ? 0 : 1;
    }
    std::remove(shortLesson.c_str());
    std::remove(longLesson.c_str());
    rmdir(folder);
    if (failures != 0) {
        std::fprintf(stderr, "the batch run failed %d times\n", failures);
        return 1;
    }
    const double modelMs = Median(model);
    const double batchMs = Median(batch);
    std::printf("lesson_batch.steps %zu\n", count);
    std::printf("lesson_batch.model_ms %.1f\n", modelMs);
    std::printf("lesson_batch.batch_ms %.1f\n", batchMs);
    std::printf("lesson_batch.ratio %.2f\n", batchMs / modelMs);
    std::printf("lesson_batch.peak_rss_short_kib %.0f\n", Median(shortPeak));
    std::printf("lesson_batch.peak_rss_long_kib %.0f\n", Median(longPeak));
    std::printf("lesson_batch.peak_rss_growth_kib %.0f\n", Median(longPeak) - Median(shortPeak));
    return 0;
}
