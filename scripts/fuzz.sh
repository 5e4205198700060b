#!/usr/bin/env bash
# Builds the fuzz targets with clang (build/fuzz, -DZVTL_FUZZ=ON), makes their
# seeds and runs every target at the same time for SECONDS seconds, each on
# its corpus in build/fuzz/corpus/TARGET (kept between runs, merged at the
# end, never committed), its seeds, its committed regression inputs
# (tests/fuzz/regressions/TARGET) and its dictionary. A crash, leak, time-out
# (10 s) or memory use over 2 GB fails the run; the input that caused it is
# kept in build/fuzz/artifacts/TARGET and printed in hex. Ends with one line
# per target: result, executions per second and coverage.
# Usage: fuzz.sh SECONDS      ZVTL_JOBS sets the build parallelism.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 SECONDS" >&2
  exit 2
fi
jobs=${ZVTL_JOBS:-$(nproc)}
build="$root/build/fuzz"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZVTL_FUZZ=ON -DZVTL_WERROR=ON -DZVTL_BUILD_BENCH=OFF >/dev/null &&
  cmake --build "$build" -j"$jobs" --target zvtl_fuzzers || { echo "fuzz: the build failed"; exit 1; }

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

targets=()
for program in "$build"/fuzz/bin/fuzz_*; do
  targets+=("$(basename "$program")")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets in $build/fuzz/bin"
  exit 1
fi

logs="$build/logs"
rm -rf "$logs" "$build/artifacts"
mkdir -p "$logs"
pids=()
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  corpus="$build/corpus/$name"
  artifacts="$build/artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="$artifacts/")
  dict="$root/tests/fuzz/dictionaries/$name.dict"
  [ -f "$dict" ] && options+=(-dict="$dict")
  inputs=("$corpus" "$build/fuzz/seeds/$name")
  [ -d "$root/tests/fuzz/regressions/$name" ] && inputs+=("$root/tests/fuzz/regressions/$name")
  "$build/fuzz/bin/$target" "${options[@]}" "${inputs[@]}" >"$logs/$name.log" 2>&1 &
  pids+=($!)
done

failed=()
for i in "${!targets[@]}"; do
  name=${targets[$i]#fuzz_}
  if ! wait "${pids[$i]}"; then
    failed+=("$name")
  fi
done

status=0
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  log="$logs/$name.log"
  # The corpus keeps only the inputs that add coverage.
  merged="$build/corpus/$name.merged"
  rm -rf "$merged"
  mkdir -p "$merged"
  if "$build/fuzz/bin/$target" -merge=1 -timeout=10 -rss_limit_mb=2048 "$merged" "$build/corpus/$name" \
      >"$logs/$name.merge.log" 2>&1; then
    rm -rf "$build/corpus/$name"
    mv "$merged" "$build/corpus/$name"
  else
    rm -rf "$merged"
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(grep -o 'exec/s: [0-9]*' "$log" | tail -n 1 | sed 's/exec\/s: //')
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | sed 's/cov: //')
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | sed 's/ft: //')
  result=passed
  if [[ " ${failed[*]} " == *" $name "* ]]; then
    result=FAILED
    status=1
    echo "== $name failed; its log: =="
    tail -n 60 "$log"
    for artifact in "$build/artifacts/$name"/*; do
      [ -f "$artifact" ] || continue
      echo "-- input $(basename "$artifact") ($(stat -c %s "$artifact") bytes), in hex:"
      od -An -tx1 -v "$artifact" | head -n 64
    done
  fi
  printf '%-16s %-7s %10s execs %8s exec/s  cov %6s  ft %6s\n' "$name" "$result" "${execs:-?}" \
    "${rate:-?}" "${cov:-?}" "${ft:-?}" >>"$logs/summary"
done
echo "== fuzz summary ($seconds s per target) =="
cat "$logs/summary"
exit $status
