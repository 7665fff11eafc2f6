#!/bin/sh
# CPU use of Zelvo Pro sitting idle, against an empty Qt window with an idle
# 100 ms timer. Usage: bench/idle.sh [build-dir] [seconds]
# Uses the offscreen platform unless a display is available.
set -e
build=${1:-build}
seconds=${2:-30}
bench="$build/bench/bench_idle"
[ -x "$bench" ] || { echo "build $bench first (ninja -C $build bench_idle)" >&2; exit 1; }
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ]; then
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
fi
for mode in baseline strip program noprobe; do
    "$bench" "$mode" "$seconds"
done
