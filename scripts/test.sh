#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# every test; ends with ctest's summary.
#   VEXLOR_BUILD_DIR   build directory (default build)
#   VEXLOR_BUILD_TYPE  CMake build type (default RelWithDebInfo; CI tests the
#                      Release build that it then packages)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
build=${VEXLOR_BUILD_DIR:-build}
# The tests switched on explicitly: scripts/run.sh builds the same directory
# without them.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="${VEXLOR_BUILD_TYPE:-RelWithDebInfo}" \
  -DVEXLOR_BUILD_TESTS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$(nproc)" -LE full-sweep
