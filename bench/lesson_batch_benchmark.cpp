// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The batch run of a generated lesson against the model's own cost for the
// same steps, side by side and interleaved; the batch run's peak memory at two
// lesson lengths, and with the long lesson on standard input through a pipe;
// the same lesson under --protocol=mesi and --protocol=moesi, under MESI
// beside MESIF, Dragon and Firefly in one rotation, compared under the three
// invalidation protocols (--compare, text and JSON) and under all six
// (--compare=all), each against one
// batch run of the same round, with the comparison's memory at both lengths;
// and, given a second program (an earlier build), its time on the same lesson.
//
//   mesi_lesson_batch_benchmark PROGRAM [STEPS] [REPETITIONS] [BASELINE]
//
// PROGRAM is mesi-simulator; it runs "--batch LESSON" (or "--batch -" fed
// through a pipe) with its output to /dev/null. The model's cost is the same
// steps applied in this process, each with its ticks until idle, through a
// stand-in for the window that costs nothing; and the same steps as the batch
// run takes them, as requests on a machine (step_effect.h), with nothing
// written. Prints "NAME VALUE" lines: the
// medians, their ratios, and the peak resident memory of each run.
#include "null_window_port.h"

#include "lesson.h"
#include "lesson_writer.h"
#include "step_effect.h"

#include "block_access.h"
#include "block_eviction.h"
#include "busy_countdown.h"
#include "cache_table.h"
#include "machine.h"
#include "protocol.h"
#include "transfer_queue.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The same steps as the batch run takes them: each a request on a machine of
// its own, its transfers shown and the machine idle again, with nothing
// written. What the batch run adds to this is its reading and its report.
double StepMilliseconds(const std::vector<LessonStep>& steps) {
    Machine machine = StartingMachine(protocolMesi);
    StepResult result{};
    std::size_t sentences = 0;
    const Clock::time_point start = Clock::now();
    for (const LessonStep& step : steps) {
        RunStep(machine, step, result);
        sentences += result.SentenceCount;
    }
    const double milliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    BenchHistoryBytes += sentences; // kept, so that the loop is not taken away
    return milliseconds;
}

struct BatchRun {
    double Milliseconds;
    long PeakKib;
    int Status;
};

// The lesson as PROGRAM's file, or written by this process into a pipe that is
// PROGRAM's standard input.
enum class Given : std::uint8_t { File, Pipe };

void Feed(int pipe, const std::string& lesson) {
    const int file = open(lesson.c_str(), O_RDONLY);
    char chunk[1 << 16];
    ssize_t read = 0;
    while (file >= 0 && (read = ::read(file, chunk, sizeof chunk)) > 0) {
        for (ssize_t done = 0; done < read;) {
            const ssize_t written =
                write(pipe, chunk + done, static_cast<std::size_t>(read - done));
            if (written <= 0) {
                close(file);
                return;
            }
            done += written;
        }
    }
    close(file);
}

// The options a run takes before its lesson, beside --batch's own.
struct Asked {
    const char* First = "--batch";
    const char* Second = nullptr; // none
};

BatchRun RunBatch(const std::string& program, const std::string& lesson, Given given = Given::File,
                  Asked asked = {}) {
    int ends[2] = {-1, -1};
    if (given == Given::Pipe && pipe(ends) != 0) {
        return {0, 0, -1};
    }
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        if (given == Given::Pipe) {
            dup2(ends[0], STDIN_FILENO);
            close(ends[0]);
            close(ends[1]);
        }
        const char* name = given == Given::Pipe ? "-" : lesson.c_str();
        if (asked.Second != nullptr) {
            execl(program.c_str(), program.c_str(), asked.First, asked.Second, name,
                  static_cast<char*>(nullptr));
        } else {
            execl(program.c_str(), program.c_str(), asked.First, name, static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    if (given == Given::Pipe) {
        close(ends[0]);
        Feed(ends[1], lesson);
        close(ends[1]);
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
        std::fprintf(stderr, "usage: %s PROGRAM [STEPS] [REPETITIONS] [BASELINE]\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1];
    const std::size_t count = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1000000;
    const int repetitions = argc > 3 ? std::atoi(argv[3]) : 5;
    const std::string baseline = argc > 4 ? argv[4] : "";
    std::signal(SIGPIPE, SIG_IGN); // a run that stops reading its pipe is a failed run, no more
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
    std::vector<double> stepped;
    std::vector<double> batch;
    std::vector<double> piped;
    std::vector<double> earlier;
    std::vector<double> shortPeak;
    std::vector<double> longPeak;
    std::vector<double> pipedPeak;
    std::vector<double> earlierPeak;
    std::vector<double> mesi;
    std::vector<double> moesi;
    // The protocols that forward or update, beside MESI in one rotation.
    const char* const rotated[] = {"--protocol=mesi", "--protocol=mesif", "--protocol=dragon",
                                   "--protocol=firefly"};
    std::vector<double> rotation[std::size(rotated)];
    std::vector<double> comparedAll;
    std::vector<double> compared;
    std::vector<double> comparedJson;
    std::vector<double> batchJson;
    std::vector<double> comparedShortPeak;
    std::vector<double> comparedLongPeak;
    int failures = 0;
    const auto batchRun = [&](const std::string& which, const std::string& lesson, Given given,
                              std::vector<double>* times, std::vector<double>& peaks,
                              Asked asked = {}) {
        const BatchRun run = RunBatch(which, lesson, given, asked);
        if (times != nullptr) {
            times->push_back(run.Milliseconds);
        }
        peaks.push_back(static_cast<double>(run.PeakKib));
        failures += run.Status == 0 || run.Status == 1 ? 0 : 1;
    };
    for (int i = 0; i < repetitions; ++i) {
        // Interleaved, in alternating order, so that a drift of the machine's
        // load favours neither side.
        const bool modelFirst = i % 2 == 0;
        if (modelFirst) {
            model.push_back(ModelMilliseconds(steps));
            stepped.push_back(StepMilliseconds(steps));
        }
        if (!baseline.empty() && !modelFirst) {
            batchRun(baseline, longLesson, Given::File, &earlier, earlierPeak);
        }
        batchRun(program, longLesson, Given::File, &batch, longPeak);
        if (!baseline.empty() && modelFirst) {
            batchRun(baseline, longLesson, Given::File, &earlier, earlierPeak);
        }
        if (!modelFirst) {
            stepped.push_back(StepMilliseconds(steps));
            model.push_back(ModelMilliseconds(steps));
        }
        batchRun(program, longLesson, Given::Pipe, &piped, pipedPeak);
        batchRun(program, shortLesson, Given::File, nullptr, shortPeak);
        // The protocols' runs, MESI's and MOESI's in alternating order.
        const Asked asMesi{"--batch", "--protocol=mesi"};
        const Asked asMoesi{"--batch", "--protocol=moesi"};
        std::vector<double> unused;
        batchRun(program, longLesson, Given::File, modelFirst ? &mesi : &moesi, unused,
                 modelFirst ? asMesi : asMoesi);
        batchRun(program, longLesson, Given::File, modelFirst ? &moesi : &mesi, unused,
                 modelFirst ? asMoesi : asMesi);
        const Asked all{"--compare=msi,mesi,moesi"};
        batchRun(program, longLesson, Given::File, &compared, comparedLongPeak, all);
        batchRun(program, longLesson, Given::File, &batchJson, unused,
                 {"--batch", "--format=json"});
        batchRun(program, longLesson, Given::File, &comparedJson, unused,
                 {"--compare=msi,mesi,moesi", "--format=json"});
        batchRun(program, shortLesson, Given::File, nullptr, comparedShortPeak, all);
        for (std::size_t k = 0; k < std::size(rotated); ++k) {
            const std::size_t which = (k + static_cast<std::size_t>(i)) % std::size(rotated);
            batchRun(program, longLesson, Given::File, &rotation[which], unused,
                     {"--batch", rotated[which]});
        }
        batchRun(program, longLesson, Given::File, &comparedAll, unused,
                 {"--compare=all", nullptr});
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
    std::printf("lesson_batch.step_ms %.1f\n", Median(stepped));
    std::printf("lesson_batch.step_ratio %.2f\n", batchMs / Median(stepped));
    std::printf("lesson_batch.stdin_ms %.1f\n", Median(piped));
    std::printf("lesson_batch.peak_rss_short_kib %.0f\n", Median(shortPeak));
    std::printf("lesson_batch.peak_rss_long_kib %.0f\n", Median(longPeak));
    std::printf("lesson_batch.peak_rss_growth_kib %.0f\n", Median(longPeak) - Median(shortPeak));
    std::printf("lesson_batch.peak_rss_stdin_kib %.0f\n", Median(pipedPeak));
    std::printf("lesson_batch.peak_rss_stdin_vs_file_kib %.0f\n",
                Median(pipedPeak) - Median(longPeak));
    std::printf("lesson_batch.mesi_ms %.1f\n", Median(mesi));
    std::printf("lesson_batch.moesi_ms %.1f\n", Median(moesi));
    std::printf("lesson_batch.moesi_vs_mesi %.3f\n", Median(moesi) / Median(mesi));
    for (std::size_t k = 1; k < std::size(rotated); ++k) {
        std::printf("lesson_batch.%s_vs_mesi %.3f\n", rotated[k] + std::strlen("--protocol="),
                    Median(rotation[k]) / Median(rotation[0]));
    }
    std::printf("lesson_batch.compare_all_ms %.1f\n", Median(comparedAll));
    std::printf("lesson_batch.compare_all_vs_batch %.2f\n", Median(comparedAll) / batchMs);
    std::printf("lesson_batch.compare_ms %.1f\n", Median(compared));
    std::printf("lesson_batch.compare_vs_batch %.2f\n", Median(compared) / batchMs);
    std::printf("lesson_batch.compare_json_ms %.1f\n", Median(comparedJson));
    std::printf("lesson_batch.batch_json_ms %.1f\n", Median(batchJson));
    std::printf("lesson_batch.compare_json_vs_batch_json %.2f\n",
                Median(comparedJson) / Median(batchJson));
    std::printf("lesson_batch.compare_peak_rss_short_kib %.0f\n", Median(comparedShortPeak));
    std::printf("lesson_batch.compare_peak_rss_long_kib %.0f\n", Median(comparedLongPeak));
    std::printf("lesson_batch.compare_peak_rss_growth_kib %.0f\n",
                Median(comparedLongPeak) - Median(comparedShortPeak));
    if (!baseline.empty()) {
        std::printf("lesson_batch.baseline_ms %.1f\n", Median(earlier));
        std::printf("lesson_batch.vs_baseline %.3f\n", batchMs / Median(earlier));
        std::printf("lesson_batch.peak_rss_baseline_kib %.0f\n", Median(earlierPeak));
    }
    return 0;
}
