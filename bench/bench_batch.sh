#!/usr/bin/env bash
# Builds zelvo-run and its benchmark with optimisation and runs the benchmark:
#   bench/bench_batch.sh [BITS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target zelvo-run bench_batch
"$build/bench/bench_batch" "${1:-25}" "$build/src/run/zelvo-run"
