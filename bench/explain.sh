#!/usr/bin/env bash
# The costs of showing the machine (see bench_explain.cpp):
#   bench/explain.sh [build-dir] [BITS]       (default: build, 22 bits)
# Without a display it runs on Xvfb, or on Qt's offscreen platform when
# Xvfb is missing; always under a session bus of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
bits=${2:-22}

source "$root/bench/display.sh"
bench_display "$0" "$@"
cmake --build "$build" --target bench_explain zelvo-run >/dev/null
"$build/bench/bench_explain" "$bits" "$build/src/run/zelvo-run"
