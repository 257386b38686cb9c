#!/usr/bin/env bash
# The sanitizer stage of the test command. One clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-sanitize/, or $MAVELIN_SANITIZE_BUILD_DIR) runs the
# unit tests, then each fuzz target for a short smoke time (MAVELIN_FUZZ_SMOKE_SECONDS,
# default 5) on its seed corpus, which holds every crash input found so far. A second
# clang build with ThreadSanitizer (build-tsan/, or $MAVELIN_TSAN_BUILD_DIR; the two
# runtimes cannot share a process) runs the tests of the threads a job crosses: the
# generation thread, the progress dialog's questions and progress, the build's stops (its
# conversion and page threads, stopped from another thread) and the burn.
#
# Each unit test executable runs whole, the executables side by side: an instrumented
# process takes about a second to start, which one process per case would pay 300 times.
# The GUI and end-to-end tests stay in the plain build: they drive GTK and Debian's
# uninstrumented child tools, whose own leaks and timings say nothing about our code.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${MAVELIN_SANITIZE_BUILD_DIR:-$here/build-sanitize}"
smoke="${MAVELIN_FUZZ_SMOKE_SECONDS:-5}"
jobs="$(nproc)"

# -O1 and line tables only: enough for exact reports, and a much faster build.
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DMAVELIN_SANITIZE=ON -DMAVELIN_FUZZ=ON >/dev/null
cmake --build "$build" -j "$jobs" --target unit_tests fuzz_targets

# Leaks count as failures; the suppressions name third-party libraries only.
# A huge request returns null as glibc does (libdvdread asks for one on a damaged table count
# and checks the result); without this ASan aborts where the program would go on safely.
# Frames of returned functions are kept poisoned for a while, so a write through a pointer
# into a frame that has returned (a thread handed the address of a local) is caught too.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:strict_string_checks=1:allocator_may_return_null=1:detect_stack_use_after_return=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$here/fuzz/lsan.supp:${LSAN_OPTIONS:-}"

echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
logs="$build/unit-logs"
rm -rf "$logs"
mkdir -p "$logs"
run_unit() {
  local exe="$1" name
  name="$(basename "$exe")"
  if (cd "$(dirname "$exe")" && "$exe" --gtest_brief=1) >"$logs/$name.log" 2>&1; then
    echo "passed: $name"
  else
    touch "$logs/$name.failed"
    echo "FAILED: $name (log: $logs/$name.log)"
  fi
}
running=0
for exe in "$build"/tests/*/*_unit_tests; do
  run_unit "$exe" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait
if compgen -G "$logs/*.failed" >/dev/null; then
  for failed in "$logs"/*.failed; do
    echo "---- ${failed%.failed}.log"
    tail -n 80 "${failed%.failed}.log"
  done
  exit 1
fi

echo "== fuzz smoke: ${smoke}s a target"
MAVELIN_FUZZ_NO_BUILD=1 MAVELIN_FUZZ_BUILD_DIR="$build" "$here/scripts/fuzz.sh" "$smoke"

# Only the test programs of those tests and what they start are built. Any report fails
# its test; the suppressions name the toolkit's own libraries only (tests/tsan.supp).
tsan_build="${MAVELIN_TSAN_BUILD_DIR:-$here/build-tsan}"
tsan_tests='SimpleGeSink|QuestionLine|TwoAskers|ProgressDialog|GenerateJob|BurnDialogs|NonBlankDisc|Burning\.'
tsan_tests+='|GenerateStop|TitlePipelineTest\.Abort|MenuPipelineTest\.AStop|BurnStopRace'
CC=clang CXX=clang++ cmake -S "$here" -B "$tsan_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DMAVELIN_TSAN=ON >/dev/null
cmake --build "$tsan_build" -j "$jobs" --target dialogs_unit_tests dialogs_gui_tests dialogs_e2e_tests \
  dvdauthorlib_e2e_tests disc_e2e_tests Mavelin discagent vidconvert probethumb bundle_resources

echo "== generation thread, progress dialog, build stop and burn tests under ThreadSanitizer"
cd "$tsan_build"
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tests/tsan.supp:${TSAN_OPTIONS:-}" \
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --output-on-failure --no-tests=error -j "$jobs" -R "$tsan_tests"
