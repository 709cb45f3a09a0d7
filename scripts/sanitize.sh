#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer (g++)
# and runs them, the offscreen widget tests included. Any report stops its test
# and fails it. Ends with ctest's summary.
# LeakSanitizer runs too. Its only suppressions (scripts/sanitize-system.supp)
# name system libraries that keep buffers to the end of the process; nothing
# of ours is suppressed.
# The large-dump window test takes a 1 MiB dump here (VEXLOR_DUMP_MIB): the
# 16 MiB one is the plain build's, and instrumented it would take many minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
build="build-asan"
# float-cast-overflow: g++ leaves it out of "undefined", and a float to integer
# conversion out of range is exactly the fault a number converter can make.
# -O1 -g1 without NDEBUG: quick to build, asserts kept; line tables are all a
# report's stack trace needs (full debug info costs a quarter of the build).
# Warnings are the default build's business (scripts/test.sh, -Werror): g++ 12
# reports false -Wrestrict and -Wstringop warnings inside libstdc++ once the
# sanitizers instrument it.
# The tests' own code at -O0: it builds in half the time of -O1, and the
# product's code, where the tests spend their time, stays at -O1.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DVEXLOR_SANITIZE=address,undefined,float-cast-overflow -DVEXLOR_TEST_OPTIMIZATION=-O0
cmake --build "$build" -j"$(nproc)"

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/sanitize-system.supp
export VEXLOR_DUMP_MIB=${VEXLOR_DUMP_MIB:-1}
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$(nproc)" -LE full-sweep
