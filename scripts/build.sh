#!/usr/bin/env bash
# Configures and builds into build/ (ORV_SANITIZE=1 for an ASan/UBSan build in build-asan/).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
extra=()
if [ "${ORV_SANITIZE:-0}" = 1 ]; then
  dir=build-asan
  extra+=(-DORV_SANITIZE=ON)
fi
cmake -S . -B "$dir" -G Ninja "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
