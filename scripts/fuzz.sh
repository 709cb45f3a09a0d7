#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each for a bounded time, as many at
# once as there are cores, starting from its saved corpus in
# fuzz/corpus/<target>/. Prints the executions per target. Fails when a target finds a crash or a broken invariant; the input is
# then in build-fuzz/artifacts/<target>/, and belongs in fuzz/crashes/<target>/
# once the fault is understood, so that the replayer test keeps running it.
#
# Usage: scripts/fuzz.sh [target...]          (default: every target)
#   VEXLOR_FUZZ_SECONDS=60   run time per target
#   VEXLOR_FUZZ_MERGE=1      afterwards add the inputs that found new coverage
#                            to fuzz/corpus/ (for maintainers; keep it small)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh check

seconds=${VEXLOR_FUZZ_SECONDS:-60}
build="build-fuzz"
all_targets=(integer_text float_text hex_to_single hex_to_bin hex_to_chars format_hex_text session
  text_view value_search dump_text modbus checksum fields)
targets=("${all_targets[@]}")
[[ $# -gt 0 ]] && targets=("$@")

# Line tables are all a crash report's stack trace needs.
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DVEXLOR_FUZZ=ON -DVEXLOR_BUILD_APP=OFF -DVEXLOR_BUILD_TESTS=OFF
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# Keeps the saved corpus small: the inputs that reach an edge no other does
# (counter buckets do not count), then, largest first, only those that still
# add edges to the ones kept.
save_corpus() {
  local target=$1 work=$2
  local fuzzer="$build/fuzz/fuzz_$target" merged="$build/merged/$target" kept="$build/kept/$target"
  rm -rf "$merged" "$kept"
  mkdir -p "$merged" "$kept"
  "$fuzzer" -merge=1 -use_counters=0 "$merged" "fuzz/corpus/$target" "$work" >/dev/null 2>&1
  local best=0 edges input
  while read -r input; do
    cp "$merged/$input" "$kept/"
    edges=$("$fuzzer" -runs=0 "$kept" 2>&1 | sed -n 's/.*INITED cov: \([0-9]*\).*/\1/p')
    if ((edges > best)); then best=$edges; else rm "$kept/$input"; fi
  done < <(find "$merged" -type f -printf '%s %f\n' | sort -rn | cut -d' ' -f2)
  rm -rf "fuzz/corpus/$target"
  mv "$kept" "fuzz/corpus/$target"
}

# One target for the given time; its exit status goes to a file, as it runs
# in the background beside the others.
fuzz_target() {
  local target=$1
  local work="$build/corpus/$target" artifacts="$build/artifacts/$target"
  mkdir -p "$work" "$artifacts" "fuzz/corpus/$target"
  local status=0
  # Each input is one call or one short session; longer than 10 s is a hang.
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=1024 -len_control=0 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$work" "fuzz/corpus/$target" >"$build/logs/$target.log" 2>&1 || status=$?
  echo "$status" >"$build/logs/$target.status"
}

mkdir -p "$build/logs"
parallel=$(nproc)
for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= parallel)); do
    wait -n || true
  done
  echo "fuzzing $target for ${seconds}s"
  fuzz_target "$target" &
done
wait

failed=()
summary=()
for target in "${targets[@]}"; do
  log="$build/logs/$target.log"
  status=$(cat "$build/logs/$target.status")
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  if [[ $status -ne 0 ]]; then
    failed+=("$target")
    echo "$target:"
    grep -E "invariant broken|ERROR:|runtime error|^  " "$log" | head -20 || true
    echo "  input: $(find "$build/artifacts/$target" -type f -printf '%T@ %p\n' | sort -rn |
      head -1 | cut -d' ' -f2)"
  elif [[ ${VEXLOR_FUZZ_MERGE:-0} == 1 ]]; then
    save_corpus "$target" "$build/corpus/$target"
  fi
  summary+=("$(printf '%-16s %12s executions  %4d saved inputs  %s' "$target" "${executions:-?}" \
    "$(find "fuzz/corpus/$target" -type f | wc -l)" "$([[ $status -eq 0 ]] && echo ok || echo FAILED)")")
done

echo
printf '%s\n' "${summary[@]}"
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "broken: ${failed[*]} (logs in $build/logs/)"
  exit 1
fi
