#!/usr/bin/env bash
# Installs what is missing, builds the tool and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXLOR_BUILD_TESTS=OFF
cmake --build build -j"$(nproc)" --target vexlorhex
exec build/app/vexlorhex "$@"
