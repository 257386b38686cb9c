#!/usr/bin/env bash
# Builds the project, runs every benchmark of bench/ one after another and prints one table
# of their figures with the machine's load beside them. Each benchmark's whole report goes
# to a log file named in the table's heading.
#
#   bash scripts/run-benchmarks.sh [NAME...]     (NAME: a folder of bench/, default all)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${MAVELIN_BUILD_DIR:-$here/build}"
bash "$here/scripts/build.sh"

logs="$(mktemp -d /tmp/mavelin-benchmarks-XXXXXX)"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for dir in "$here"/bench/*/; do
    [ -f "$dir/CMakeLists.txt" ] && names+=("$(basename "$dir")")
  done
fi

# Benchmarks that draw menu titles need an X display; xvfb-run gives each its own.
runner=()
if command -v xvfb-run >/dev/null; then runner=(xvfb-run -a -s "-screen 0 1280x1024x24"); fi

rows=()
failed=0
for name in "${names[@]}"; do
  # The executables a benchmark folder builds, as its CMakeLists.txt names them.
  for exe in $(sed -n 's/^add_executable(\([A-Za-z0-9_]*\).*/\1/p' "$here/bench/$name/CMakeLists.txt"); do
    binary="$build/bench/$name/$exe"
    log="$logs/$exe.log"
    load="$(cut -d' ' -f1-3 /proc/loadavg)"
    echo "running $exe (load $load), report in $log" >&2
    if "${runner[@]}" "$binary" >"$log" 2>&1; then
      status=ok
    else
      status=FAILED
      failed=1
    fi
    found=0
    while IFS=$'\t' read -r _ figure value goal; do
      rows+=("$exe|$figure|$value|$goal|$load")
      found=1
    done < <(grep -a '^FIGURE	' "$log" || true)
    [ $found -eq 1 ] || rows+=("$exe|(no figures: $status)|||$load")
  done
done

printf '\nbenchmarks (logs in %s), %s cores, load at end %s\n' "$logs" "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)"
{
  echo "benchmark|figure|value|goal|load at start"
  printf '%s\n' "${rows[@]}"
} | column -t -s '|'
exit $failed
