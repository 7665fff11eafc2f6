#!/usr/bin/env bash
# Installs what is missing, makes one build with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-sanitize/) and runs the whole suite in
# it once: the unit and window tests, every fuzz target replaying its seeds
# and kept corpus, and the package check on the programs of that build.
# ctest's summary ends the output. The timed fuzzing is .ci/run's.
set -euo pipefail
ZELVO_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$ZELVO_ROOT/tools/setup.sh"
zelvo_install_missing "${zelvo_test_packages[@]}"
cd "$ZELVO_ROOT"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
exec ctest --preset sanitize --parallel "$(nproc)"
