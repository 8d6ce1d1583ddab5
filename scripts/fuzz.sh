#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (default 60 s) on a copy of
# its seed corpus. Any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
seconds="${1:-60}"

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKX_BUILD_FUZZ=ON -DKX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target component_text_fuzz component_binary_fuzz \
  style_file_fuzz

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# run_fuzzer TARGET CORPUS WHAT
run_fuzzer() {
  local work="$build/corpus-$2"
  rm -rf "$work"
  mkdir -p "$work"
  cp fuzz/corpus/"$2"/* "$work"/
  echo "Fuzzing the $3 for ${seconds}s"
  "$build/fuzz/$1" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 "$work" 2>&1 | tail -n 12
}
for target in text binary; do
  run_fuzzer "component_${target}_fuzz" "$target" "component $target reader"
done
run_fuzzer style_file_fuzz style_file "style file reader"
echo "Fuzzing found nothing"
