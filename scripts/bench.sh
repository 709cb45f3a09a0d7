#!/usr/bin/env bash
# Builds the benchmarks with optimisation (-O2) and runs both: the logic alone
# against std::count (Google Benchmark), then the window on large hex dumps
# against a bare QPlainTextEdit (offscreen, one Markdown table), once more on a
# 64 MiB dump without the reference, the opening of files and
# 粘贴为十六进制 beside their floors, and Modbus 帧 on a 16 MiB capture.
# Arguments go to the window benchmark, e.g. scripts/bench.sh --sizes 64K,1M --runs 3.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
build=${VEXLOR_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXLOR_BUILD_BENCH=ON
cmake --build "$build" -j"$(nproc)" --target vexlor_logic_bench vexlor_gui_bench

echo "== machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores;$(uptime | sed 's/.*,\(  *load\)/\1/')"
echo
echo "== the logic on the model (CPU time)"
"$build/bench/vexlor_logic_bench" --benchmark_color=false
echo
echo "== formatting again, malloc's large blocks on transparent huge pages (far fewer page faults)"
GLIBC_TUNABLES=glibc.malloc.hugetlb=1 "$build/bench/vexlor_logic_bench" --benchmark_color=false \
  --benchmark_filter='Format|Pasted|NewText'
echo
echo "== the window (offscreen)"
QT_QPA_PLATFORM=offscreen "$build/bench/vexlor_gui_bench" "$@" 2> >(grep -v XDG_RUNTIME_DIR >&2)
echo
echo "== the window on a 64 MiB dump, once"
QT_QPA_PLATFORM=offscreen "$build/bench/vexlor_gui_bench" --sizes 64M --runs 1 --repeat 1 \
  --no-reference 2> >(grep -v XDG_RUNTIME_DIR >&2)
echo
echo "== bytes in: files opened, 粘贴为十六进制 of xxd text (offscreen)"
QT_QPA_PLATFORM=offscreen "$build/bench/vexlor_gui_bench" --bytes-in --sizes 16M,64M --runs 5 \
  2> >(grep -v XDG_RUNTIME_DIR >&2)
echo
echo "== Modbus 帧 on a 16 MiB RTU capture: opened, scrolled, rows chosen (offscreen)"
QT_QPA_PLATFORM=offscreen "$build/bench/vexlor_gui_bench" --modbus --sizes 16M --runs 5 \
  2> >(grep -v XDG_RUNTIME_DIR >&2)
echo
echo "== select-all and a right-button release in the data text (offscreen)"
QT_QPA_PLATFORM=offscreen "$build/bench/vexlor_gui_bench" --select-all \
  --sizes "${VEXLOR_SELECT_ALL_SIZES:-1M,16M}" --runs 5 2> >(grep -v XDG_RUNTIME_DIR >&2)
echo
echo "== 字段表's plot of 100,000 points repainted (offscreen)"
QT_QPA_PLATFORM=offscreen "$build/bench/vexlor_gui_bench" --fields-plot --runs 20 \
  2> >(grep -v XDG_RUNTIME_DIR >&2)
