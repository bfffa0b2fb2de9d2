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
#     steps, interleaved, and its peak memory against a thousand-step one's
#     and against its own run from standard input; the same lesson under
#     --protocol=moesi against --protocol=mesi, and --compare of all three
#     protocols against one batch run, with its memory at both lengths;
#   a click and a tick with and without --record;
#   the state diagram: a step drawn, going to a step of a 100,000-step session,
#     a session's memory with the diagram window and without, and a click and
#     a tick with it open and without, side by side.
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

# shellcheck source=scripts/lib/screen.sh
source scripts/lib/screen.sh
work=$(mktemp -d)
trap 'stop_screen "$work/screen"; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
display=$(start_screen "$work/screen" 1024x768)

results=$work/results
echo "=== start-up and memory: $startup_runs runs of each program, interleaved"
DISPLAY=$display "$bin/mesi_startup_runner" "$startup_runs" "$bin/libmesi_quit_at_first_show.so" \
    "reference=$bin/mesi_reference_window" "simulator=$PWD/$build/program/mesi-simulator" \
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
google_benchmark mesi_diagram_benchmark 0.1

echo "=== the diagram's memory: a 100,000-step session with and without it, $repetitions runs each, interleaved"
for _ in $(seq "$repetitions"); do
    for side in without with; do
        "$bin/mesi_diagram_memory" "$side" 100000 2>/dev/null
    done
done | sort -k1,1 -k2,2n | awk '{ v[$1, ++n[$1]] = $2 }
    END { for (name in n) print name, v[name, int((n[name] + 1) / 2)] }' | tee -a "$results"

echo "=== batch run: a 1,000,000-step lesson against the model's own cost, $repetitions runs, interleaved"
"$bin/mesi_lesson_batch_benchmark" "$PWD/$build/program/mesi-simulator" 1000000 "$repetitions" \
    | tee -a "$results"

echo "=== tick pace: the real timer for $pace_seconds s"
DISPLAY=$display "$bin/mesi_tick_pace" "$pace_seconds" >>"$results"

# The tables, a row a line, the first row the head, its cells between " | ":
# text, with figures {EXPRESSION:FORMAT} and verdicts {?CONDITION}, "yes" or
# "**no**", both in awk over the results, each named @NAME (a division spaced,
# as names hold "/").
targets=$(cat <<ROWS
Measure | Simulator | Against | Target | Met
Start-up: start to first show, median of $startup_runs runs under Xvfb | {@simulator.startup_ms:%.1f} ms | bare-Qt reference {@reference.startup_ms:%.1f} ms, in the same run: ratio {@simulator.startup_ms / @reference.startup_ms:%.2f} | ≤ 1.30 × reference | {?@simulator.startup_ms <= 1.3 * @reference.startup_ms}
Peak resident memory, median of the same runs | {@simulator.peak_rss_kib / 1024:%.1f} MiB | reference {@reference.peak_rss_kib / 1024:%.1f} MiB: {(@simulator.peak_rss_kib - @reference.peak_rss_kib) / 1024:%+.2f} MiB | ≤ reference + 3 MiB | {?@simulator.peak_rss_kib - @reference.peak_rss_kib <= 3 * 1024}
Tick: idle, offscreen | {@tick_idle/handler.us:%.3f} µs | the redraw's 300 µs | far below: < 30 µs | {?@tick_idle/handler.us < 30}
Tick: countdown, offscreen | {@tick_countdown/handler.us:%.3f} µs | the redraw's 300 µs | far below: < 30 µs | {?@tick_countdown/handler.us < 30}
Tick: transfer, offscreen | {@tick_transfer/handler.us:%.3f} µs | the redraw's 300 µs | far below: < 30 µs | {?@tick_transfer/handler.us < 30}
Tick: redraw, all 48 lines, offscreen | {@tick_redraw/handler.us:%.0f} µs | {@tick_redraw/handler.us / 150:%.1f} % of a 15 ms tick | < 300 µs (2 %) | {?@tick_redraw/handler.us < 300}
History: append one line to 100 lines | {@history_append/100/handler/manual_time.us:%.1f} µs | 1.00 × at 100 lines | |
History: append one line to 10,000 lines | {@history_append/10000/handler/manual_time.us:%.1f} µs | {@history_append/10000/handler/manual_time.us / @history_append/100/handler/manual_time.us:%.2f} × at 100 lines | |
History: append one line to 100,000 lines | {@history_append/100000/handler/manual_time.us:%.1f} µs | {@history_append/100000/handler/manual_time.us / @history_append/100/handler/manual_time.us:%.2f} × at 100 lines | ≤ 2 × at 100 lines | {?@history_append/100000/handler/manual_time.us <= 2 * @history_append/100/handler/manual_time.us}
Tick pace: mean period, real timer under Xvfb for {@tick_pace.seconds:%d} s | {@tick_pace.mean_ms:%.3f} ms | {@tick_pace.periods:%d} periods, {@tick_pace.clicks:%d} clicks on the way | 15 ± 1 ms | {?@tick_pace.mean_ms >= 14 && @tick_pace.mean_ms <= 16}
Tick pace: periods within 10–16 ms | {@tick_pace.within_pct:%.1f} % | shortest {@tick_pace.min_ms:%.1f} ms, longest {@tick_pace.max_ms:%.1f} ms | ≥ 95 % | {?@tick_pace.within_pct >= 95}
Batch run: 1,000,000-step lesson, output to /dev/null, median of $repetitions | {@lesson_batch.batch_ms:%.0f} ms | the model alone on the same steps {@lesson_batch.model_ms:%.0f} ms, interleaved: ratio {@lesson_batch.ratio:%.2f} | ≤ 2.5 × the model | {?@lesson_batch.ratio <= 2.5}
Batch run: the same steps as requests on a machine, nothing written, interleaved | {@lesson_batch.step_ms:%.0f} ms | --batch {@lesson_batch.batch_ms:%.0f} ms: ratio {@lesson_batch.step_ratio:%.2f} | for the record |
Batch run: peak memory, 1,000,000 against 1,000 steps | {@lesson_batch.peak_rss_long_kib / 1024:%.1f} MiB | {@lesson_batch.peak_rss_short_kib / 1024:%.1f} MiB: {@lesson_batch.peak_rss_growth_kib / 1024:%+.2f} MiB | ≤ + 4 MiB | {?@lesson_batch.peak_rss_growth_kib <= 4 * 1024}
Batch run: --protocol=moesi against --protocol=mesi, the same lesson | {@lesson_batch.moesi_ms:%.0f} ms | MESI {@lesson_batch.mesi_ms:%.0f} ms, in the same rounds: ratio {@lesson_batch.moesi_vs_mesi:%.3f} | ≤ 1.10 × MESI | {?@lesson_batch.moesi_vs_mesi <= 1.1}
Comparison: --compare=msi,mesi,moesi, the same lesson | {@lesson_batch.compare_ms:%.0f} ms | one --batch {@lesson_batch.batch_ms:%.0f} ms: ratio {@lesson_batch.compare_vs_batch:%.2f} | ≤ 3 × one --batch | {?@lesson_batch.compare_vs_batch <= 3}
Comparison: the same as JSON | {@lesson_batch.compare_json_ms:%.0f} ms | --batch --format=json {@lesson_batch.batch_json_ms:%.0f} ms: ratio {@lesson_batch.compare_json_vs_batch_json:%.2f} | for the record |
Comparison: peak memory, 1,000,000 against 1,000 steps | {@lesson_batch.compare_peak_rss_long_kib / 1024:%.1f} MiB | {@lesson_batch.compare_peak_rss_short_kib / 1024:%.1f} MiB: {@lesson_batch.compare_peak_rss_growth_kib / 1024:%+.2f} MiB | ≤ + 4 MiB | {?@lesson_batch.compare_peak_rss_growth_kib <= 4 * 1024}
Batch run: the same lesson on standard input, through a pipe | {@lesson_batch.stdin_ms:%.0f} ms | from the file {@lesson_batch.batch_ms:%.0f} ms | for the record |
Batch run: peak memory, the lesson on standard input against the file | {@lesson_batch.peak_rss_stdin_kib / 1024:%.1f} MiB | the file {@lesson_batch.peak_rss_long_kib / 1024:%.1f} MiB: {@lesson_batch.peak_rss_stdin_vs_file_kib / 1024:%+.2f} MiB | ≤ + 4 MiB | {?@lesson_batch.peak_rss_stdin_vs_file_kib <= 4 * 1024}
--record: a click (a read miss), offscreen | {@click/recorded.us:%.1f} µs | without {@click/plain.us:%.1f} µs: {@click/recorded.us - @click/plain.us:%+.1f} µs, {(@click/recorded.us - @click/plain.us) / 150:%.3f} % of a tick | not measurable in a tick | {?@click/recorded.us - @click/plain.us < 150}
--record: the redrawing tick, offscreen | {@tick_redraw/recorded.us:%.1f} µs | without {@tick_redraw/plain.us:%.1f} µs | the same |
Diagram: a step drawn, 1x, offscreen | {@diagram_paint/1x.us / 1000:%.2f} ms | at 2x {@diagram_paint/2x.us / 1000:%.2f} ms; the whole picture afresh, as saved, {@diagram_picture/1x.us / 1000:%.2f} and {@diagram_picture/2x.us / 1000:%.2f} ms | ≤ 5 ms at 1x and 2x | {?@diagram_paint/1x.us <= 5000 && @diagram_paint/2x.us <= 5000}
Diagram: going to a step of a 100,000-step session, with the repaint | {@diagram_goto/farthest.us / 1000:%.2f} ms at the step farthest from its checkpoint | {@diagram_goto/random.us / 1000:%.2f} ms at random steps | ≤ 10 ms | {?@diagram_goto/farthest.us <= 10000 && @diagram_goto/random.us <= 10000}
Diagram: peak memory of a 100,000-step session, offscreen | {@diagram_memory.with_kib / 1024:%.1f} MiB | without the diagram window {@diagram_memory.without_kib / 1024:%.1f} MiB: {(@diagram_memory.with_kib - @diagram_memory.without_kib) / 1024:%+.2f} MiB | ≤ + 16 MiB | {?@diagram_memory.with_kib - @diagram_memory.without_kib <= 16 * 1024}
Diagram open: a click (a read miss), offscreen | {@diagram_click/open.us:%.1f} µs | without it {@diagram_click/closed.us:%.1f} µs, in the same run: ratio {@diagram_click/open.us / @diagram_click/closed.us:%.3f} | ≤ 1.05 × | {?@diagram_click/open.us <= 1.05 * @diagram_click/closed.us}
Diagram open: the redrawing tick, offscreen | {@diagram_tick_redraw/open.us:%.1f} µs | without it {@diagram_tick_redraw/closed.us:%.1f} µs: ratio {@diagram_tick_redraw/open.us / @diagram_tick_redraw/closed.us:%.3f} | ≤ 1.05 × | {?@diagram_tick_redraw/open.us <= 1.05 * @diagram_tick_redraw/closed.us}
Model alone: accesses per second, MESI | {@Accesses/mesi.per_second / 1e6:%.2f} million | MSI {@Accesses/msi.per_second / 1e6:%.2f} million, in the same run | for the record |
Model alone: accesses per second, MOESI | {@Accesses/moesi.per_second / 1e6:%.2f} million | a step costs {@Accesses/mesi.per_second / @Accesses/moesi.per_second:%.2f} × MESI's, in the same run | ≤ 1.1 × MESI's | {?@Accesses/mesi.per_second / @Accesses/moesi.per_second <= 1.1}
Model alone: evictions per second, MESI | {@Evictions/mesi.per_second / 1e6:%.2f} million | MSI {@Evictions/msi.per_second / 1e6:%.2f} million, in the same run | for the record |
Model alone: evictions per second, MOESI | {@Evictions/moesi.per_second / 1e6:%.2f} million | {@Evictions/mesi.per_second / @Evictions/moesi.per_second:%.2f} × MESI's time, over its own mix of states | for the record |
ROWS
)
with_repaint=$(cat <<'ROWS'
Through the real window, offscreen | Handler (µs) | Handler and repaint (µs)
Tick: idle | {@tick_idle/handler.us:%.3f} | {@tick_idle/repainted.us:%.3f}
Tick: countdown | {@tick_countdown/handler.us:%.3f} | {@tick_countdown/repainted.us:%.3f}
Tick: transfer | {@tick_transfer/handler.us:%.3f} | {@tick_transfer/repainted.us:%.3f}
Tick: redraw | {@tick_redraw/handler.us:%.3f} | {@tick_redraw/repainted.us:%.3f}
History: append to 100 lines | {@history_append/100/handler/manual_time.us:%.1f} | {@history_append/100/repainted/manual_time.us:%.1f}
History: append to 10,000 lines | {@history_append/10000/handler/manual_time.us:%.1f} | {@history_append/10000/repainted/manual_time.us:%.1f}
History: append to 100,000 lines | {@history_append/100000/handler/manual_time.us:%.1f} | {@history_append/100000/repainted/manual_time.us:%.1f}
ROWS
)

# markdown_table ROWS: the rows as a Markdown table, their figures and verdicts
# worked out over the results, a rule below the head.
markdown_table() {
    local program
    program=$(sed -E -e 's/@([A-Za-z0-9_./]+)/result("\1")/g' \
        -e 's/\{\?([^}]*)\}/" ((\1) ? "yes" : "**no**") "/g' \
        -e 's/\{([^}]*):([^}:]*)\}/" sprintf("\2", \1) "/g' \
        -e 's/.*/print "| & |"/' <<<"$1")
    program=$(sed "1 a print \"|$(head -n 1 <<<"$1" | sed -E 's/[^|]+/---/g')|\"" <<<"$program")
    awk -v results="$results" '
        function result(name) {
            if (!(name in value)) {
                print "bench.sh: no result for " name >"/dev/stderr"
                exit 1
            }
            return value[name]
        }
        BEGIN {
            while ((getline line < results) > 0) {
                split(line, field, " ")
                value[field[1]] = field[2]
            }
        }
        BEGIN {'"$program"'}'
}

section=$work/section.md
{
    echo "Written by \`scripts/bench.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC'), commit" \
        "$(git rev-parse --short HEAD)$(git diff --quiet HEAD -- app model program bench || echo ', with uncommitted changes')."
    echo
    echo "Machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) cores," \
        "$(free -g | awk '/^Mem:/ { print $2 }') GiB of memory; Linux $(uname -r)," \
        "Debian $(cat /etc/debian_version); Qt $(dpkg-query -W -f='${Version}' qt6-base-dev)," \
        "$(g++ --version | head -1), Google Benchmark $(dpkg-query -W -f='${Version}' libbenchmark-dev)." \
        "Load average before the run: $load_before."
    echo
    markdown_table "$targets"
    echo
    echo "Each tick and history figure is the median of $repetitions repetitions, run in random" \
        "interleaved order. Those figures time the handler alone; the repaint it causes comes after it" \
        "in the event loop, and with it they are:"
    echo
    markdown_table "$with_repaint"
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
