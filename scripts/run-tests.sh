#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test (GUI tests under Xvfb), then
# the sanitizer stage: the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# a short run of every fuzz target and the job's thread tests under ThreadSanitizer
# (scripts/sanitize-tests.sh).
# Extra arguments go to ctest, e.g. -L unit or -R Language; such a filtered run leaves
# the sanitizer stage out.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${MAVELIN_BUILD_DIR:-$here/build}"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
cd "$build"
# -noreset: by default Xvfb resets whenever its last client leaves, and a GUI test that
# connects during that reset cannot open the display.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --output-on-failure --no-tests=error -j "$(nproc)" "$@"
if [ $# -eq 0 ]; then
  "$here/scripts/sanitize-tests.sh"
fi
