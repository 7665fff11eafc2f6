#!/usr/bin/env bash
# Installs what is missing, builds, and starts the simulator.
set -euo pipefail
ZELVO_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$ZELVO_ROOT/tools/setup.sh"
zelvo_install_missing
zelvo_build "$ZELVO_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec "$ZELVO_ROOT/build/src/widgets/zelvo-pro" "$@"
