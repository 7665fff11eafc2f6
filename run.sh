#!/usr/bin/env bash
# Installs what is missing, builds the two programs (zelvo-pro, zelvo-run)
# into build/ and starts the simulator with the arguments given.
set -euo pipefail
ZELVO_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$ZELVO_ROOT/tools/setup.sh"
zelvo_install_missing
cd "$ZELVO_ROOT"
cmake --preset default >/dev/null
cmake --build --preset programs
exec "$ZELVO_ROOT/build/src/widgets/zelvo-pro" "$@"
