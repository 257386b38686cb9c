#!/usr/bin/env bash
# Sets up the machine, builds the application and starts it.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
exec "${MAVELIN_BUILD_DIR:-$here/build}/Mavelin.app/Contents/MacOS/Mavelin"
