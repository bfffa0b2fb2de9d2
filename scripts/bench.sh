#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The benchmarks in one command. Builds in release mode (build/bench), then
# measures, each side by side where there is a ratio to take:
#   start-up and peak memory against the bare-Qt reference window, interleaved,
#     on a virtual screen;
#   one tick of each kind and one history line at three sizes, through the real
#     window offscreen, in interleaved repetitions;
#   the pace of the real timer on a virtual screen;
#   the model's accesses and evictions per second under MSI, MESI and MOESI;
#   a million-step lesson's batch run against the model's own cost for its
#     steps, interleaved, and its peak memory against a thousand-step one's;
#   a click and a tick with and without --record.
# Prints the table and writes it, with the machine's description, into
# docs/performance.md between its two bench.sh marks. These are figures, not
# tests: a missed target shows in the table and does not fail the command.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh bench

startup_runs=30
repetitions=10
pace_seconds=10
build=build/bench # the preset's binary directory
bin=$PWD/$build/bench
doc=docs/performance.md
begin_mark='<!-- scripts/bench.sh writes from here -->'
end_mark='<!-- scripts/bench.sh writes up to here -->'

cmake --preset bench >/dev/null
cmake --build --preset bench

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# A virtual screen of our own, on the first free display number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 100; ++i)); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
display=":$(cat "$work/display")"

results=$work/results
echo "=== start-up and memory: $startup_runs runs of each program, interleaved"
DISPLAY=$display "$bin/mesi_startup_runner" "$startup_runs" "$bin/libmesi_quit_at_first_show.so" \
    "reference=$bin/mesi_reference_window" "simulator=$PWD/$build/app/mesi-simulator" \
    >>"$results"

# Runs a Google Benchmark program in interleaved repetitions and keeps the
# medians: "NAME.us MICROSECONDS", and "NAME.per_second ITEMS" where counted.
google_benchmark() {
    local program=$1 min_time=$2
    echo "=== $program: $repetitions repetitions, interleaved"
    QT_QPA_PLATFORM=offscreen "$bin/$program" --benchmark_repetitions="$repetitions" \
        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
        --benchmark_min_time="$min_time" --benchmark_out="$work/$program.json" \
        --benchmark_out_format=json 2>/dev/null | grep -E '_median|^-|^Benchmark' || true
    jq -r '.benchmarks[] | select(.aggregate_name == "median")
        | "\(.run_name).us \(.real_time * {"ns": 0.001, "us": 1, "ms": 1000, "s": 1000000}[.time_unit])",
          (select(.items_per_second != null) | "\(.run_name).per_second \(.items_per_second)")' \
        "$work/$program.json" >>"$results"
}
google_benchmark mesi_tick_benchmark 0.1
google_benchmark mesi_history_benchmark 0.05
google_benchmark mesi_model_benchmark 0.1
google_benchmark mesi_record_benchmark 0.1

echo "=== batch run: a 1,000,000-step lesson against the model's own cost, $repetitions runs, interleaved"
"$bin/mesi_lesson_batch_benchmark" "$PWD/$build/app/mesi-simulator" 1000000 "$repetitions" \
    | tee -a "$results"

echo "=== tick pace: the real timer for $pace_seconds s"
DISPLAY=$display "$bin/mesi_tick_pace" "$pace_seconds" >>"$results"

value() {
    local found
    found=$(awk -v key="$1" '$1 == key { print $2 }' "$results")
    [[ -n $found ]] || { echo "no result for $1" >&2; exit 1; }
    echo "$found"
}
# calc FORMAT EXPRESSION: an awk expression over numbers, printed with FORMAT.
calc() { awk "BEGIN { printf \"$1\", $2 }"; }
met() { calc "%s" "($1) ? \"yes\" : \"**no**\""; }
grouped() { sed ':a; s/\B[0-9]\{3\}\>/,&/; ta' <<<"$1"; }

ref_ms=$(value reference.startup_ms)
sim_ms=$(value simulator.startup_ms)
ref_kib=$(value reference.peak_rss_kib)
sim_kib=$(value simulator.peak_rss_kib)
tick() { value "tick_$1/$2.us"; }
history() { value "history_append/$1/$2/manual_time.us"; }
redraw=$(tick redraw handler)
pace_mean=$(value tick_pace.mean_ms)
pace_within=$(value tick_pace.within_pct)

section=$work/section.md
{
    echo "Written by \`scripts/bench.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC'), commit" \
        "$(git rev-parse --short HEAD)$(git diff --quiet HEAD -- app model bench || echo ', with uncommitted changes')."
    echo
    echo "Machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) cores," \
        "$(free -g | awk '/^Mem:/ { print $2 }') GiB of memory; Linux $(uname -r)," \
        "Debian $(cat /etc/debian_version); Qt $(dpkg-query -W -f='${Version}' qt6-base-dev)," \
        "$(g++ --version | head -1), Google Benchmark $(dpkg-query -W -f='${Version}' libbenchmark-dev)." \
        "Load average before the run: $load_before."
    echo
    echo "| Measure | Simulator | Against | Target | Met |"
    echo "|---|---|---|---|---|"
    echo "| Start-up: start to first show, median of $startup_runs runs under Xvfb |" \
        "$(calc %.1f "$sim_ms") ms | bare-Qt reference $(calc %.1f "$ref_ms") ms, in the same run: ratio $(calc %.2f "$sim_ms / $ref_ms") |" \
        "≤ 1.30 × reference | $(met "$sim_ms <= 1.3 * $ref_ms") |"
    echo "| Peak resident memory, median of the same runs |" \
        "$(calc %.1f "$sim_kib / 1024") MiB | reference $(calc %.1f "$ref_kib / 1024") MiB: $(calc %+.2f "($sim_kib - $ref_kib) / 1024") MiB |" \
        "≤ reference + 3 MiB | $(met "$sim_kib - $ref_kib <= 3 * 1024") |"
    for kind in idle countdown transfer; do
        echo "| Tick: $kind, offscreen | $(calc %.3f "$(tick "$kind" handler)") µs | the redraw's 300 µs |" \
            "far below: < 30 µs | $(met "$(tick "$kind" handler) < 30") |"
    done
    echo "| Tick: redraw, all 48 lines, offscreen | $(calc %.0f "$redraw") µs |" \
        "$(calc %.1f "$redraw / 150") % of a 15 ms tick | < 300 µs (2 %) | $(met "$redraw < 300") |"
    for lines in 100 10000 100000; do
        echo "| History: append one line to $(grouped "$lines") lines | $(calc %.1f "$(history "$lines" handler)") µs |" \
            "$(calc %.2f "$(history "$lines" handler) / $(history 100 handler)") × at 100 lines |" \
            "$([[ $lines == 100000 ]] && echo "≤ 2 × at 100 lines") |" \
            "$([[ $lines == 100000 ]] && met "$(history "$lines" handler) <= 2 * $(history 100 handler)") |"
    done
    echo "| Tick pace: mean period, real timer under Xvfb for $(value tick_pace.seconds) s |" \
        "$(calc %.3f "$pace_mean") ms | $(value tick_pace.periods) periods, $(value tick_pace.clicks) clicks on the way |" \
        "15 ± 1 ms | $(met "$pace_mean >= 14 && $pace_mean <= 16") |"
    echo "| Tick pace: periods within 10–16 ms | $(calc %.1f "$pace_within") % |" \
        "shortest $(calc %.1f "$(value tick_pace.min_ms)") ms, longest $(calc %.1f "$(value tick_pace.max_ms)") ms |" \
        "≥ 95 % | $(met "$pace_within >= 95") |"
    echo "| Batch run: 1,000,000-step lesson, output to /dev/null, median of $repetitions |" \
        "$(calc %.0f "$(value lesson_batch.batch_ms)") ms | the model alone on the same steps $(calc %.0f "$(value lesson_batch.model_ms)") ms, interleaved: ratio $(calc %.2f "$(value lesson_batch.ratio)") |" \
        "≤ 3 × the model | $(met "$(value lesson_batch.ratio) <= 3") |"
    echo "| Batch run: peak memory, 1,000,000 against 1,000 steps |" \
        "$(calc %.1f "$(value lesson_batch.peak_rss_long_kib) / 1024") MiB | $(calc %.1f "$(value lesson_batch.peak_rss_short_kib) / 1024") MiB: $(calc %+.2f "$(value lesson_batch.peak_rss_growth_kib) / 1024") MiB |" \
        "≤ + 4 MiB | $(met "$(value lesson_batch.peak_rss_growth_kib) <= 4 * 1024") |"
    echo "| --record: a click (a read miss), offscreen |" \
        "$(calc %.1f "$(value click/recorded.us)") µs | without $(calc %.1f "$(value click/plain.us)") µs: $(calc %+.1f "$(value click/recorded.us) - $(value click/plain.us)") µs, $(calc %.3f "($(value click/recorded.us) - $(value click/plain.us)) / 150") % of a tick |" \
        "not measurable in a tick | $(met "$(value click/recorded.us) - $(value click/plain.us) < 150") |"
    echo "| --record: the redrawing tick, offscreen |" \
        "$(calc %.1f "$(value tick_redraw/recorded.us)") µs | without $(calc %.1f "$(value tick_redraw/plain.us)") µs |" \
        "the same | |"
    for kind in Accesses Evictions; do
        mesi=$(value "$kind/mesi.per_second")
        echo "| Model alone: ${kind,,} per second, MESI | $(calc %.2f "$mesi / 1e6") million |" \
            "MSI $(calc %.2f "$(value "$kind/msi.per_second") / 1e6") million, interleaved |" \
            "for the record | |"
        moesi=$(value "$kind/moesi.per_second")
        echo "| Model alone: ${kind,,} per second, MOESI | $(calc %.2f "$moesi / 1e6") million |" \
            "a step costs $(calc %.2f "$mesi / $moesi") × MESI's |" \
            "≤ 1.1 × MESI's | $(met "$mesi / $moesi <= 1.1") |"
    done
    echo
    echo "Each tick and history figure is the median of $repetitions repetitions, run in random" \
        "interleaved order. Those figures time the handler alone; the repaint it causes comes after it" \
        "in the event loop, and with it they are:"
    echo
    echo "| Through the real window, offscreen | Handler (µs) | Handler and repaint (µs) |"
    echo "|---|---|---|"
    for kind in idle countdown transfer redraw; do
        echo "| Tick: $kind | $(calc %.3f "$(tick "$kind" handler)") | $(calc %.3f "$(tick "$kind" repainted)") |"
    done
    for lines in 100 10000 100000; do
        echo "| History: append to $(grouped "$lines") lines | $(calc %.1f "$(history "$lines" handler)") |" \
            "$(calc %.1f "$(history "$lines" repainted)") |"
    done
} >"$section"

echo
cat "$section"

if [[ -f $doc ]] && grep -qxF "$begin_mark" "$doc" && grep -qxF "$end_mark" "$doc"; then
    awk -v begin="$begin_mark" -v end="$end_mark" -v section="$section" '
        $0 == begin { print; while ((getline line < section) > 0) print line; skipping = 1; next }
        $0 == end { skipping = 0 }
        !skipping { print }' "$doc" >"$work/doc"
    cat "$work/doc" >"$doc"
else
    { echo "# Performance"; echo; echo "$begin_mark"; cat "$section"; echo "$end_mark"; } >"$doc"
fi
echo
echo "Written to $doc"
