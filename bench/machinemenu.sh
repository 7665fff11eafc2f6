#!/usr/bin/env bash
# The menu Macchina's benchmark in the real window (see bench_machinemenu.cpp):
#   bench/machinemenu.sh [build-dir] [BITS]       (default: build, 22 bits)
# Without a display it runs on Xvfb, or on Qt's offscreen platform when
# Xvfb is missing; always under a session bus of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
bits=${2:-22}

source "$root/bench/display.sh"
bench_display "$0" "$@"
cmake --build "$build" --target bench_machinemenu zelvo-run >/dev/null
"$build/bench/bench_machinemenu" "$bits" "$build/src/run/zelvo-run"
