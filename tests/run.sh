#!/usr/bin/env bash
# Builds everything from scratch and runs every test.
# Usage: tests/run.sh [build-folder] [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build" --clean-first -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
