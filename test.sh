#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and plain, then
# runs each fuzz target for 30 seconds (fuzz/fuzz.sh), builds the Debian
# package from the plain build and checks it, then runs every test under
# AddressSanitizer and UndefinedBehaviorSanitizer and in the plain build.
set -euo pipefail
ZELVO_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$ZELVO_ROOT/tools/setup.sh"
zelvo_install_missing "${zelvo_test_packages[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1

zelvo_build "$ZELVO_ROOT/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DZELVO_SANITIZE=ON -DZELVO_BENCH=OFF
zelvo_build "$ZELVO_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo

status=0
# A new crash in the number parse, the rule table, the files or zelvo-run's
# command line shows here; the targets check for leaks too.
ASAN_OPTIONS=detect_leaks=1 "$ZELVO_ROOT/fuzz/fuzz.sh" 30 || status=1
# The Debian package of the plain build: contents, Depends, validators, and
# the unpacked programs.
"$ZELVO_ROOT/tools/check-package.sh" "$ZELVO_ROOT/build" || status=1
# The test suites last, so that the plain build's summary ends the output.
(cd "$ZELVO_ROOT/build-sanitize" && ctest --output-on-failure --parallel "$(nproc)") || status=1
(cd "$ZELVO_ROOT/build" && ctest --output-on-failure --parallel "$(nproc)") || status=1
exit $status
