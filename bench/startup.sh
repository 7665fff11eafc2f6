#!/usr/bin/env bash
# Start-up benchmark: Zelvo Pro's main window against a window of the same
# size that shows one line of text (bench_startup_empty --caption, the fair
# floor: any window with text loads the font machinery) and against the
# same window empty (bench_startup_empty). The three programs take turns,
# one start each per round (A B C A B C ...), RUNS rounds (default 11), so a
# change in the machine's load hits all three alike. For each it prints the
# median and best time from process start to the window painted, the median
# processor time (user + system) spent by then, and the median peak memory
# (resident set), then the ratios of the medians.
#
#   bench/startup.sh [build-dir]      (default: build, as run.sh builds it)
#
# Without a display it runs on Xvfb. It runs under a session bus of its own
# (dbus-run-session), so no program starts dbus-launch --autolaunch: that
# would add noise to the first start and leave a daemon behind.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${RUNS:-11}

source "$root/bench/display.sh"
bench_display "$0" "$@"

cmake --build "$build" --target bench_startup bench_startup_empty >/dev/null

results=$(mktemp)
trap 'rm -f "$results"' EXIT
# One start of each, unmeasured, so that every program finds its files in
# the page cache from the first measured round on.
for cmd in "$build/bench/bench_startup" "$build/bench/bench_startup_empty"; do
    "$cmd" >/dev/null 2>&1 || true
done
for ((i = 0; i < runs; i++)); do
    for prog in bench_startup bench_startup_caption bench_startup_empty; do
        case $prog in
            bench_startup_caption) cmd=("$build/bench/bench_startup_empty" --caption) ;;
            *) cmd=("$build/bench/$prog") ;;
        esac
        out=$(ZELVO_BENCH_T0=$(date +%s%N) "${cmd[@]}" 2>/dev/null)
        ms=${out#shown_ms=}
        kb=${out#*maxrss_kb=}
        echo "$prog ${ms%% *} ${kb%% *} ${out#*cpu_ms=}" >>"$results"
    done
done

sort -k1,1 -k2,2g "$results" | awk -v runs="$runs" '
    { t[$1, ++n[$1]] = $2; m[$1, n[$1]] = $3; c[$1, n[$1]] = $4 }
    function median(prog, a,   k, v, i, j, x) {
        k = n[prog]
        for (i = 1; i <= k; i++) v[i] = a[prog, i]
        for (i = 2; i <= k; i++) { x = v[i]; for (j = i - 1; j >= 1 && v[j] > x; j--) v[j + 1] = v[j]; v[j + 1] = x }
        return (k % 2) ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
    }
    END {
        printf "%-22s %12s %10s %12s %14s   (%d avvii ciascuno, a turno)\n", "programma", "mediana ms", "min ms", "CPU ms", "memoria MiB", runs
        split("bench_startup bench_startup_caption bench_startup_empty", progs, " ")
        for (p = 1; p <= 3; p++) {
            prog = progs[p]
            mt[prog] = median(prog, t); mm[prog] = median(prog, m); mc[prog] = median(prog, c)
            printf "%-22s %12.1f %10.1f %12.1f %14.1f\n", prog, mt[prog], t[prog, 1], mc[prog], mm[prog] / 1024
        }
        printf "rapporti (Zelvo Pro / finestra con una scritta): tempo mediano %.2f, tempo minimo %.2f, CPU %.2f, memoria %.2f\n",
            mt["bench_startup"] / mt["bench_startup_caption"], t["bench_startup", 1] / t["bench_startup_caption", 1],
            mc["bench_startup"] / mc["bench_startup_caption"], mm["bench_startup"] / mm["bench_startup_caption"]
        printf "rapporti (Zelvo Pro / finestra vuota): tempo mediano %.2f, tempo minimo %.2f, CPU %.2f, memoria %.2f\n",
            mt["bench_startup"] / mt["bench_startup_empty"], t["bench_startup", 1] / t["bench_startup_empty", 1],
            mc["bench_startup"] / mc["bench_startup_empty"], mm["bench_startup"] / mm["bench_startup_empty"]
    }'
