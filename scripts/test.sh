#!/usr/bin/env bash
# Builds and runs every test twice, under ASan+UBSan and under TSan, after a
# short run of the benchmarks and a check of the installed package. Any
# sanitizer report fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

jobs=$(nproc)
build_dir="$root/build"

configure_and_build() {
  local name=$1; shift
  cmake -S "$root" -B "$build_dir/$name" -G Ninja -DZVTL_WERROR=ON "$@" >/dev/null
  cmake --build "$build_dir/$name" -j"$jobs"
}

configure_and_build asan -DCMAKE_BUILD_TYPE=Debug -DZVTL_SANITIZE=address -DZVTL_BUILD_BENCH=OFF
configure_and_build tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZVTL_SANITIZE=thread -DZVTL_BUILD_BENCH=OFF
configure_and_build bench -DCMAKE_BUILD_TYPE=Release -DZVTL_BUILD_TESTS=OFF

echo "== benchmarks (short run) =="
"$build_dir/bench/bench/zvtl_bench" --benchmark_min_time=0.01 >"$build_dir/bench/bench-output.txt"
tail -n +1 "$build_dir/bench/bench-output.txt"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

status=0
echo "== installed package (Release build) =="
"$root/tests/install/check-install.sh" "$build_dir/bench" || status=1
echo "== tests under ASan+UBSan =="
ctest --test-dir "$build_dir/asan" -j"$jobs" --output-on-failure || status=1
echo "== tests under TSan =="
# Without address-space randomisation, TSan's fixed memory layout always fits.
setarch "$(uname -m)" -R ctest --test-dir "$build_dir/tsan" -j"$jobs" --output-on-failure || status=1
exit $status
