#!/usr/bin/env bash
# Processor time of Zelvo Pro sitting idle (its 100 ms status strip tick
# running) against an empty window with the same 100 ms timer, which does
# nothing, and against the floor under the tick's repaint: the empty window
# whose timer repaints two opaque squares where the lamps are. The three take
# turns, ROUNDS rounds (default 3) of SECONDS each (default 60); prints each
# run, the medians, their ratios to the empty window and Zelvo Pro's to the
# window with the two squares.
#
#   bench/idle.sh [build-dir] [seconds]
#
# Like the start-up benchmark it runs on Xvfb when there is no display, and
# under a session bus of its own (dbus-run-session, no autolaunch).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-60}
rounds=${ROUNDS:-3}

source "$root/bench/display.sh"
bench_display "$0" "$@"

cmake --build "$build" --target bench_idle >/dev/null

results=$(mktemp)
trap 'rm -f "$results"' EXIT
for ((i = 0; i < rounds; i++)); do
    for mode in program lamps baseline; do
        line=$("$build/bench/bench_idle" "$mode" "$seconds" 2>/dev/null)
        echo "$line"
        echo "$line" >>"$results"
    done
done
awk -v seconds="$seconds" '
    { cpu[$1, ++n[$1]] = $2 }
    function median(mode,   k, v, i, j, x) {
        k = n[mode]
        for (i = 1; i <= k; i++) v[i] = cpu[mode, i]
        for (i = 2; i <= k; i++) { x = v[i]; for (j = i - 1; j >= 1 && v[j] > x; j--) v[j + 1] = v[j]; v[j + 1] = x }
        return (k % 2) ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
    }
    END {
        p = median("program"); l = median("lamps"); b = median("baseline")
        printf "mediane in %d s: Zelvo Pro %.3f s CPU (%.3f %%), finestra vuota con lo stesso timer %.3f s CPU (%.3f %%); rapporto %.2f\n",
            seconds, p, 100 * p / seconds, b, 100 * b / seconds, (b > 0 ? p / b : 0)
        printf "la stessa finestra che ridisegna due quadrati al posto delle spie: %.3f s CPU (%.3f %%); rapporto %.2f\n",
            l, 100 * l / seconds, (b > 0 ? l / b : 0)
        printf "Zelvo Pro / la finestra che ridisegna i due quadrati: rapporto %.2f\n", (l > 0 ? p / l : 0)
    }' "$results"
