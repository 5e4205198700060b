#!/usr/bin/env bash
# Runs the whole ASan and TSan suites ROUNDS times (default 2) with
# ctest -j$(nproc) while as many busy loops keep every core loaded, to find
# tests that pass or fail by the machine's speed. The sanitizer builds are
# build/asan and build/tsan, configured and built as scripts/test.sh does when
# missing, and brought up to date otherwise. The script starts the busy loops
# itself and ends them by their process ids, also on Ctrl-C or an error.
# Prints each round's ctest closing line per build, and the failed tests;
# each run's whole output is in build/logs/soak-BUILD-ROUND.log. Exits 1 when
# any round failed. Not part of CI: run it after changing tests, test peers
# (tests/support, testing/) or the library's threads.
# Usage: soak.sh [ROUNDS]      ZVTL_JOBS sets the build parallelism.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-2}
if ! [[ $rounds =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [ROUNDS]" >&2
  exit 2
fi
cores=$(nproc)
jobs=${ZVTL_JOBS:-$cores}
logs="$root/build/logs"
mkdir -p "$logs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

build() {
  local dir=$1; shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$dir" -G Ninja -DZVTL_WERROR=ON -DZVTL_BUILD_BENCH=OFF "$@" >/dev/null || return 1
  fi
  cmake --build "$dir" -j"$jobs" >"$logs/soak-build-$(basename "$dir").log" 2>&1
}
build "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DZVTL_SANITIZE=address ||
  { echo "soak: the ASan build failed (build/logs/soak-build-asan.log)"; exit 1; }
build "$root/build/tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZVTL_SANITIZE=thread ||
  { echo "soak: the TSan build failed (build/logs/soak-build-tsan.log)"; exit 1; }

loops=()
end_loops() {
  local pid
  for pid in "${loops[@]}"; do
    kill "$pid" 2>/dev/null
  done
  for pid in "${loops[@]}"; do
    wait "$pid" 2>/dev/null
  done
  loops=()
}
trap end_loops EXIT
trap 'end_loops; exit 130' INT
trap 'end_loops; exit 143' TERM
for ((i = 0; i < cores; ++i)); do
  bash -c 'while :; do :; done' &
  loops+=($!)
done
echo "soak: $rounds round(s), ctest -j$cores beside $cores busy loops"

failed=0
for ((round = 1; round <= rounds; ++round)); do
  for name in asan tsan; do
    log="$logs/soak-$name-$round.log"
    prefix=()
    # Without address-space randomisation, TSan's fixed memory layout always fits.
    [ "$name" = tsan ] && prefix=(setarch "$(uname -m)" -R)
    start=$SECONDS
    "${prefix[@]}" ctest --test-dir "$root/build/$name" -j"$cores" --output-on-failure >"$log" 2>&1
    status=$?
    closing=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1)
    printf 'round %d %-4s %s (%ds)\n' "$round" "$name" "${closing:-no closing line, see $log}" \
      $((SECONDS - start))
    sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9][0-9]* - \(.*\)$/  failed: \1/p' "$log"
    [ "$status" -eq 0 ] || failed=1
  done
done
end_loops
if [ "$failed" -ne 0 ]; then
  echo "soak: FAILED (logs in build/logs/soak-*.log)"
  exit 1
fi
echo "soak: passed"
