#!/usr/bin/env bash
# The menu Macchina's benchmark in the real window (see bench_machinemenu.cpp):
#   bench/machinemenu.sh [build-dir] [BITS]       (default: build, 22 bits)
# Without a display it runs on Xvfb, or on Qt's offscreen platform when
# Xvfb is missing; always under a session bus of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
bits=${2:-22}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    if command -v xvfb-run >/dev/null && [ -z "${ZELVO_BENCH_XVFB:-}" ]; then
        ZELVO_BENCH_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
    fi
    export QT_QPA_PLATFORM=offscreen
fi
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
    exec dbus-run-session -- "$0" "$@"
fi
cmake --build "$build" --target bench_machinemenu zelvo-run >/dev/null
"$build/bench/bench_machinemenu" "$bits" "$build/src/run/zelvo-run"
