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

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    if command -v xvfb-run >/dev/null && [ -z "${ZELVO_BENCH_XVFB:-}" ]; then
        ZELVO_BENCH_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
    fi
    export QT_QPA_PLATFORM=offscreen
fi
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
    exec dbus-run-session -- "$0" "$@"
fi

cmake --build "$build" --target bench_press >/dev/null
"$build/bench/bench_press" "$presses" 2>&1 | grep -v '^QStandardPaths'
