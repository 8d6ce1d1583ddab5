#!/usr/bin/env bash
# Builds the Vellumark program alone (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# Only the program and what it ships with, not the tests and benchmarks.
cmake --build "$build" -j "$(nproc)" --target vellumark
exec "$build/app/vellumark" "$@"
