// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts programs again and again, interleaved, each with the quit-at-first-show
// library preloaded, and reports for each the median whole-process time and
// peak resident memory. Interleaving (A B, B A, A B, ...) keeps a drift of the
// machine's load from favouring either program.
//
//   mesi_startup_runner RUNS PRELOAD NAME=PROGRAM...
//
// Prints "NAME.startup_ms VALUE", "NAME.peak_rss_kib VALUE" and the like, one a line.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr unsigned TimeoutSeconds = 30;
constexpr int WarmUpRuns = 3;

struct Program {
    std::string Name;
    std::string Path;
    std::vector<double> Milliseconds;
    std::vector<long> PeakKib;
};

struct Run {
    double Milliseconds;
    long PeakKib;
};

void OnAlarm(int) {}

// One start of the program; false if it did not end by itself in time.
bool RunOnce(const Program& program, const std::string& preload, Run& run) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return false;
    }
    if (child == 0) {
        setenv("LD_PRELOAD", preload.c_str(), 1);
        execl(program.Path.c_str(), program.Path.c_str(), static_cast<char*>(nullptr));
        std::perror(program.Path.c_str());
        _exit(127);
    }
    alarm(TimeoutSeconds);
    int status = 0;
    rusage usage{};
    pid_t ended = wait4(child, &status, 0, &usage);
    alarm(0);
    const auto end = std::chrono::steady_clock::now();
    if (ended < 0 && errno == EINTR) {
        kill(child, SIGKILL);
        wait4(child, &status, 0, &usage);
        std::fprintf(stderr, "%s did not show its window within %u s\n", program.Name.c_str(),
                     TimeoutSeconds);
        return false;
    }
    if (ended != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s ended abnormally (status %d)\n", program.Name.c_str(), status);
        return false;
    }
    run.Milliseconds = std::chrono::duration<double, std::milli>(end - start).count();
    run.PeakKib = usage.ru_maxrss;
    return true;
}

template <typename Value> Value Median(std::vector<Value> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUNS PRELOAD NAME=PROGRAM...\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    if (runs < 1) {
        std::fprintf(stderr, "RUNS must be at least 1\n");
        return 2;
    }
    const std::string preload = argv[2];
    std::vector<Program> programs;
    for (int i = 3; i < argc; ++i) {
        const std::string argument = argv[i];
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "not NAME=PROGRAM: %s\n", argv[i]);
            return 2;
        }
        programs.push_back({argument.substr(0, equals), argument.substr(equals + 1), {}, {}});
    }

    struct sigaction action = {};
    action.sa_handler = OnAlarm; // no SA_RESTART: the alarm breaks the wait
    sigaction(SIGALRM, &action, nullptr);

    for (int round = -WarmUpRuns; round < runs; ++round) {
        for (std::size_t k = 0; k < programs.size(); ++k) {
            // Every other round runs the programs in reverse order.
            Program& program = programs[round % 2 == 0 ? k : programs.size() - 1 - k];
            Run run{};
            if (!RunOnce(program, preload, run)) {
                return 1;
            }
            if (round >= 0) {
                program.Milliseconds.push_back(run.Milliseconds);
                program.PeakKib.push_back(run.PeakKib);
            }
        }
    }

    for (const Program& program : programs) {
        const auto [fastest, slowest] =
            std::minmax_element(program.Milliseconds.begin(), program.Milliseconds.end());
        std::printf("%s.runs %d\n", program.Name.c_str(), runs);
        std::printf("%s.startup_ms %.2f\n", program.Name.c_str(), Median(program.Milliseconds));
        std::printf("%s.startup_min_ms %.2f\n", program.Name.c_str(), *fastest);
        std::printf("%s.startup_max_ms %.2f\n", program.Name.c_str(), *slowest);
        std::printf("%s.peak_rss_kib %ld\n", program.Name.c_str(), Median(program.PeakKib));
        std::printf("%s.peak_rss_max_kib %ld\n", program.Name.c_str(),
                    *std::max_element(program.PeakKib.begin(), program.PeakKib.end()));
    }
    return 0;
}
