#!/usr/bin/env bash
# Builds Vellumark (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKX_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

program="$build/app/vellumark"
if [ ! -x "$program" ]; then
  echo "Built the libraries; the program's window does not exist yet, so there is nothing to start."
  exit 0
fi
exec "$program" "$@"
