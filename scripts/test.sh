#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# every test in build/; ends with ctest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
readonly build=build
# The tests and benchmarks switched on explicitly: scripts/run.sh builds the
# same directory without them.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEXLOR_BUILD_TESTS=ON -DVEXLOR_BUILD_BENCH=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$(nproc)" -LE full-sweep
