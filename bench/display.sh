# Shared by the window benchmarks: bench_display SCRIPT [ARGS...] starts the
# script again on Xvfb when there is no display (on Qt's offscreen platform
# when Xvfb is missing), and under a session bus of its own, so that no
# program starts dbus-launch --autolaunch. Call it before anything else.
bench_display() {
    local script=$1
    shift
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
        if command -v xvfb-run >/dev/null && [ -z "${ZELVO_BENCH_XVFB:-}" ]; then
            ZELVO_BENCH_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$script" "$@"
        fi
        export QT_QPA_PLATFORM=offscreen
    fi
    if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
        exec dbus-run-session -- "$script" "$@"
    fi
}
