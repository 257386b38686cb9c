#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test (GUI tests under Xvfb).
# Extra arguments go to ctest, e.g. -L unit or -R Language.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${MAVELIN_BUILD_DIR:-$here/build}"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure --no-tests=error -j "$(nproc)" "$@"
