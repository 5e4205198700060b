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
# Each stage prints its start and end lines; a stage's whole output goes to
# its log file under build/logs/ (the summary names the folder). On the screen
# a test stage shows the output of each failed test and ctest's closing lines
# ("100% tests passed, 0 tests failed out of N"); any other stage that fails
# shows the end of its log.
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
logs="$build_dir/logs"
rm -rf "$logs"
mkdir -p "$logs"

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

# The log file of a stage.
log_of() {
  echo "$logs/$(echo "$1" | tr ' ' '-').log"
}

# stage NAME COMMAND...: runs the command with its output in the stage's log
# (the end of which is shown when it fails); true when it passed.
stage() {
  local name=$1; shift
  echo "== $name: started =="
  local start=$SECONDS log
  log=$(log_of "$name")
  "$@" >"$log" 2>&1
  local status=$?
  if [ "$status" -ne 0 ]; then
    echo "-- the last lines of $log:"
    tail -n 60 "$log"
  fi
  record "$name" "$([ "$status" -eq 0 ] && echo passed || echo failed)" $((SECONDS - start))
  return "$status"
}

# What a ctest log shows on the screen: each failed test with its output, and
# the closing lines; the start and pass lines of the tests that passed are
# left to the log.
ctest_screen() {
  grep -Ev '^[[:space:]]*Start[[:space:]]+[0-9]+: |^[[:space:]]*[0-9]+/[0-9]+ Test[[:space:]]+#[0-9]+: .*[[:space:]]Passed[[:space:]]|^Test project |^Internal ctest changing into directory|^$' "$1"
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
  done < <(sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9][0-9]* - \(.*\)$/\1/p' "$(log_of "$name")")
}

# tests NAME BUILD_DIR [PREFIX...]: the build's whole suite; the screen shows
# the failed tests' output and ctest's closing lines.
run_tests() {
  local name=$1 dir=$2; shift 2
  echo "== $name: started =="
  local start=$SECONDS log status
  log=$(log_of "$name")
  "$@" ctest --test-dir "$dir" -j"$jobs" --output-on-failure >"$log" 2>&1
  status=$?
  ctest_screen "$log"
  record "$name" "$([ "$status" -eq 0 ] && echo passed || echo failed)" $((SECONDS - start))
  [ "$status" -eq 0 ] || collect_failed_tests "$name"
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
      "$(log_of "ASan tests")"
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
echo "logs: $logs"
for test in "${failed_tests[@]}"; do
  echo "failed test: $test"
done
if [ ${#failed_stages[@]} -eq 0 ]; then
  echo "result: passed"
  exit 0
fi
echo "result: FAILED ($(IFS=,; echo "${failed_stages[*]}" | sed 's/,/, /g'))"
exit 1
