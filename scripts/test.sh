#!/usr/bin/env bash
# Checks the sources' format (scripts/check-format.sh) and layering
# (scripts/check-layering.py), builds and runs every test twice, under
# ASan+UBSan and under TSan, scans what the ASan run captured for the tests'
# secrets (tests/scripts/secret-scan.sh), builds the library with clang to check its
# thread-safety annotations, runs every fuzz target for 60 s (scripts/fuzz.sh),
# runs the benchmarks briefly and the scale benchmark's smoke case
# (scripts/scale.sh --smoke), and checks the installed package. Both sanitizer builds and the clang build treat warnings
# as errors; any sanitizer report fails its run. Ends with a summary: one line
# per stage with its result and time, the names of the failed tests, and the
# overall result as the last line; the exit status is 0 only when every stage
# passed.
#
# ZVTL_JOBS sets the build and test parallelism (default: the number of
# cores). The benchmarks and the install check use the Release build of
# scripts/setup.sh (build/release) when it is there, and a build of their own
# (build/bench) otherwise.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ZVTL_JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "ZVTL_JOBS must be a positive number, not \"$jobs\"" >&2
  exit 2
fi
build_dir="$root/build"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

summary=()
failed_tests=()
failed_stages=()

duration() {
  printf '%dm%02ds' $(($1 / 60)) $(($1 % 60))
}

record() {
  local name=$1 result=$2 seconds=$3
  local line
  line=$(printf '%-16s %-8s %s' "$name" "$result" "$(duration "$seconds")")
  summary+=("$line")
  echo "== $line =="
  [ "$result" = passed ] || failed_stages+=("$name")
}

# stage NAME COMMAND...: runs the command with its output on the screen and
# in the stage's log; true when it passed.
stage() {
  local name=$1; shift
  echo "== $name =="
  local start=$SECONDS
  "$@" 2>&1 | tee "$logs/$name.log"
  local status=${PIPESTATUS[0]}
  record "$name" "$([ "$status" -eq 0 ] && echo passed || echo failed)" $((SECONDS - start))
  return "$status"
}

skip() {
  summary+=("$(printf '%-16s %-8s (%s)' "$1" skipped "$2")")
  failed_stages+=("$1")
}

configure_and_build() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null && cmake --build "$dir" -j"$jobs"
}

# The tests ctest lists as failed, as "stage: name (reason)".
collect_failed_tests() {
  local name=$1
  while IFS= read -r test; do
    failed_tests+=("$name: $test")
  done < <(sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9][0-9]* - \(.*\)$/\1/p' "$logs/$name.log")
}

# tests NAME BUILD_DIR [PREFIX...]: the build's whole suite.
run_tests() {
  local name=$1 dir=$2; shift 2
  stage "$name" "$@" ctest --test-dir "$dir" -j"$jobs" --output-on-failure || collect_failed_tests "$name"
}

run_benchmarks() {
  "$1/bench/zvtl_bench" --benchmark_min_time=0.01 >"$1/bench-output.txt" && cat "$1/bench-output.txt"
}

if stage dependencies "$root/scripts/install-deps.sh"; then
  stage "format check" "$root/scripts/check-format.sh" "$root"
  stage "layering check" "$root/scripts/check-layering.py" "$root"
  if stage "ASan build" configure_and_build "$build_dir/asan" -DZVTL_WERROR=ON -DCMAKE_BUILD_TYPE=Debug \
      -DZVTL_SANITIZE=address -DZVTL_BUILD_BENCH=OFF; then
    run_tests "ASan tests" "$build_dir/asan"
    # What the tests captured (ctest's ZVTL_CAPTURE_DIR) and ctest's output,
    # searched for the tests' secrets; a whole run must hold REST and SNMP
    # lines.
    stage "secret scan" bash "$root/tests/scripts/secret-scan.sh" --require "$build_dir/asan/tests/captures" \
      "$logs/ASan tests.log"
  else
    skip "ASan tests" "the build failed"
    skip "secret scan" "the build failed"
  fi
  if stage "TSan build" configure_and_build "$build_dir/tsan" -DZVTL_WERROR=ON \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZVTL_SANITIZE=thread -DZVTL_BUILD_BENCH=OFF; then
    # Without address-space randomisation, TSan's fixed memory layout always fits.
    run_tests "TSan tests" "$build_dir/tsan" setarch "$(uname -m)" -R
  else
    skip "TSan tests" "the build failed"
  fi
  # The library alone: clang's -Wthread-safety checks the ZVTL_GUARDED_BY and
  # ZVTL_REQUIRES annotations.
  stage "thread safety" configure_and_build "$build_dir/clang" -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DZVTL_WERROR=ON -DZVTL_THREAD_SAFETY=ON \
    -DZVTL_BUILD_TESTS=OFF -DZVTL_BUILD_BENCH=OFF
  # The clang build of the fuzz targets (build/fuzz) and a minute of fuzzing.
  ZVTL_JOBS=$jobs stage fuzz "$root/scripts/fuzz.sh" 60
  release="$build_dir/release"
  if [ -f "$release/CMakeCache.txt" ] && [ -d "$release/bench" ]; then
    build_release() { cmake --build "$release" -j"$jobs"; }
  else
    release="$build_dir/bench"
    build_release() {
      configure_and_build "$release" -DZVTL_WERROR=ON -DCMAKE_BUILD_TYPE=Release -DZVTL_BUILD_TESTS=OFF
    }
  fi
  if stage "Release build" build_release; then
    stage benchmarks run_benchmarks "$release"
    # One case of the scale benchmark (scripts/scale.sh has the matrix):
    # 100 printers through the public API complete and tear down.
    stage "scale smoke" "$root/scripts/scale.sh" --smoke --build "$release"
    stage "install check" "$root/tests/install/check-install.sh" "$release"
  else
    skip benchmarks "the build failed"
    skip "scale smoke" "the build failed"
    skip "install check" "the build failed"
  fi
else
  skip builds "the dependencies could not be installed"
fi

echo
echo "== summary =="
printf '%s\n' "${summary[@]}"
for test in "${failed_tests[@]}"; do
  echo "failed test: $test"
done
if [ ${#failed_stages[@]} -eq 0 ]; then
  echo "result: passed"
  exit 0
fi
echo "result: FAILED ($(IFS=,; echo "${failed_stages[*]}" | sed 's/,/, /g'))"
exit 1
