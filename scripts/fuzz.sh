#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60) on a
# working copy of its seed corpus. Usage: scripts/fuzz.sh [SECONDS] [TARGETS]
# TARGETS is one or more names, as separate arguments or in one quoted list.
# A crash, leak or hang stops with a non-zero exit; the input is saved in
# fuzz-build/artifacts/<target>/ and belongs in fuzz/corpus/<target>/ once mended.
# MAVELIN_FUZZ_NO_BUILD=1 skips the build (for runs in parallel on one build).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
build="${MAVELIN_FUZZ_BUILD_DIR:-$here/fuzz-build}"
if [ "${MAVELIN_FUZZ_NO_BUILD:-0}" != 1 ]; then
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMAVELIN_FUZZ=ON >/dev/null
  cmake --build "$build" -j "$(nproc)" --target fuzz_targets
fi

read -r -a targets <<<"$*"
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/fuzz/fuzz_*; do
    [ -x "$exe" ] && targets+=("$(basename "$exe" | sed 's/^fuzz_//')")
  done
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$here/fuzz/lsan.supp:${LSAN_OPTIONS:-}"
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  artifacts="$build/artifacts/$t/"
  log="$build/logs/$t.log"
  mkdir -p "$work" "$artifacts" "$(dirname "$log")"
  echo "== fuzz_$t for ${seconds}s"
  # The seed corpus (with every kept crash input) runs first, then new inputs go to the
  # working copy so that the committed corpus stays as it is.
  status=0
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts" -print_final_stats=1 "$work" "$here/fuzz/corpus/$t" >"$log" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)|^Done|^SUMMARY|ERROR' "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    echo "fuzz_$t failed (exit $status); inputs in $artifacts, log in $log"
    exit "$status"
  fi
done
echo "fuzzing finished: ${#targets[@]} targets, ${seconds}s each"
