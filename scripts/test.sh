#!/usr/bin/env bash
# Builds Vellumark with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test
# under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh

build=build/asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKX_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export NO_AT_BRIDGE=1
cd "$build"
# Start the search for a free display at a random number, so that runs side by side on one
# machine do not race for the same server. The test programs share that display, and a grab or a
# focus another one holds for a moment can upset a window test: a failed test runs once more, and
# its first output stays in the log (Testing/Temporary/TestRun.log), and the run ends by naming
# every test that passed only on its second run.
log=Testing/Temporary/TestRun.log
mkdir -p "$(dirname "$log")"
status=0
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure -j "$(nproc)" --repeat until-pass:2 "$@" 2>&1 | tee "$log" || status=$?

retried=$("$root"/scripts/second_runs.sh "$log")
echo
if [ -n "$retried" ]; then
  echo "Tests that passed only on their second run (their first output is in $build/$log):"
  printf '  %s\n' $retried
else
  echo "No test needed a second run."
fi
# CI reads the closing line: ctest's summary again.
grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true
exit "$status"
