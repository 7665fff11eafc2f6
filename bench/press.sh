#!/usr/bin/env bash
# Latency of a RUN press in the real window, and RUN held down with Enter
# (bench_press). Runs on Xvfb when there is no display, under a session bus
# of its own.
#
#   bench/press.sh [build-dir] [presses]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
presses=${2:-41}

source "$root/bench/display.sh"
bench_display "$0" "$@"

cmake --build "$build" --target bench_press >/dev/null
"$build/bench/bench_press" "$presses" 2>&1 | grep -v '^QStandardPaths'
