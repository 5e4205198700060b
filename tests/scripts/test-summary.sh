#!/usr/bin/env bash
# Runs scripts/test.sh in a scratch copy of the tree, with cmake, ctest,
# setarch and the source checks replaced by stubs that record their arguments
# and fail on request, and checks what a newcomer reads at the end: the
# per-stage summary, the names of the failed tests, the overall result as the
# last line, the exit status, the parallelism, the reuse of build/release and
# the clang build that checks the thread-safety annotations; and what the
# screen shows of a stage (its start and end lines, a failed test's output,
# ctest's closing lines) while its whole output goes to build/logs.
# Usage: test-summary.sh PATH_TO_TEST_SH
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAILED: $case_name: $*"
  failures=$((failures + 1))
}

make_tree() {
  rm -rf "$work/root" "$work/bin" "$work/calls"
  mkdir -p "$work/root/scripts" "$work/root/tests/install" "$work/root/tests/scripts" "$work/bin"
  cp "$script" "$work/root/scripts/test.sh"
  printf '#!/bin/sh\nexit 0\n' >"$work/root/scripts/install-deps.sh"
  printf '#!/bin/sh\necho "install check of $1" >>"%s/calls"\n' "$work" >"$work/root/tests/install/check-install.sh"
  # The secret scan fails when FAIL_CHECK names secrets.
  cat >"$work/root/tests/scripts/secret-scan.sh" <<EOF
#!/bin/bash
echo "secret scan \$*" >>"$work/calls"
[[ " \${FAIL_CHECK:-} " == *" secrets "* ]] && { echo "secrets: stub failure"; exit 1; }
exit 0
EOF
  # The fuzz run fails when FAIL_CHECK names fuzz.
  cat >"$work/root/scripts/fuzz.sh" <<EOF
#!/bin/bash
echo "fuzz \$* with \$ZVTL_JOBS jobs" >>"$work/calls"
[[ " \${FAIL_CHECK:-} " == *" fuzz "* ]] && { echo "fuzz: stub failure"; exit 1; }
exit 0
EOF
  # The scale smoke run fails when FAIL_CHECK names scale.
  cat >"$work/root/scripts/scale.sh" <<EOF
#!/bin/bash
echo "scale \$*" >>"$work/calls"
[[ " \${FAIL_CHECK:-} " == *" scale "* ]] && { echo "scale: stub failure"; exit 1; }
exit 0
EOF
  # The source checks fail when their name is in FAIL_CHECK.
  local check file
  for check in format layering; do
    file=check-format.sh
    [ $check = layering ] && file=check-layering.py
    cat >"$work/root/scripts/$file" <<EOF
#!/bin/bash
echo "$check check of \$1" >>"$work/calls"
[[ " \${FAIL_CHECK:-} " == *" $check "* ]] && { echo "$check: stub failure"; exit 1; }
exit 0
EOF
  done
  # cmake: "--build DIR" fails when DIR is named in FAIL_BUILD, and gives
  # the build a benchmark program.
  cat >"$work/bin/cmake" <<EOF
#!/bin/bash
echo "cmake \$*" >>"$work/calls"
if [ "\$1" = --build ]; then
  [[ " \${FAIL_BUILD:-} " == *" \$(basename "\$2") "* ]] && { echo "error: stub build failure"; exit 1; }
  mkdir -p "\$2/bench"
  { echo '#!/bin/sh'; echo "echo 'benchmark of \$2' >>'$work/calls'"; } >"\$2/bench/zvtl_bench"
  chmod +x "\$2/bench/zvtl_bench"
fi
exit 0
EOF
  # ctest: the build named in FAIL_TESTS reports two failed tests, in
  # ctest's own words, after a long output.
  cat >"$work/bin/ctest" <<EOF
#!/bin/bash
echo "ctest \$*" >>"$work/calls"
printf 'Test project %s\n      Start  1: Suite.Fine\n 1/20 Test  #1: Suite.Fine .......   Passed    0.01 sec\n' "\$3"
if [[ " \${FAIL_TESTS:-} " == *" \$(basename "\$2") "* ]]; then
  printf ' 3/20 Test  #3: Suite.Broken .....***Failed    0.02 sec\nbroken.cpp:7: Failure\n'
  printf '90%% tests passed, 2 tests failed out of 20\n\nThe following tests FAILED:\n'
  printf '\t  3 - Suite.Broken (Failed)\n\t 17 - Suite.Crashes (Subprocess aborted)\nErrors while running CTest\n'
  exit 8
fi
echo "100% tests passed, 0 tests failed out of 20"
EOF
  printf '#!/bin/bash\necho "setarch $*" >>"%s/calls"\nshift 2\nexec "$@"\n' "$work" >"$work/bin/setarch"
  chmod +x "$work/bin/"* "$work/root/scripts/"* "$work/root/tests/install/"*.sh
}

# run_case NAME EXPECTED_STATUS ENV...: runs the script; output in $out.
run_case() {
  case_name=$1
  local expected=$2
  shift 2
  out=$(env PATH="$work/bin:$PATH" ZVTL_JOBS=3 "$@" bash "$work/root/scripts/test.sh" 2>&1)
  local status=$?
  if [ "$expected" = 0 ]; then
    [ "$status" -eq 0 ] || fail "exit status $status, expected 0"
  else
    [ "$status" -ne 0 ] || fail "exit status 0, expected a failure"
  fi
}

expect_line() {
  grep -qxE -- "$1" <<<"$out" || fail "no line matching: $1"
}

expect_last() {
  [ "$(tail -n 1 <<<"$out")" = "$1" ] || fail "last line is \"$(tail -n 1 <<<"$out")\", expected \"$1\""
}

summary() {
  sed -n '/^== summary ==$/,$p' <<<"$out"
}

stages=(dependencies "format check" "layering check" "ASan build" "ASan tests" "secret scan" "TSan build" "TSan tests"
  "thread safety" fuzz "Release build" benchmarks "scale smoke" "install check")

# A failing ASan test far above the end of a run whose last ctest passed.
make_tree
run_case "failed ASan test" 1 FAIL_TESTS=asan
expect_last "result: FAILED (ASan tests)"
expect_line "failed test: ASan tests: Suite\.Broken \(Failed\)"
expect_line "failed test: ASan tests: Suite\.Crashes \(Subprocess aborted\)"
# The screen: each stage's start, the failed test with its output, ctest's
# closing lines; the passed tests' lines only in the stage's log.
expect_line "== ASan tests: started =="
expect_line " 3/20 Test  #3: Suite\.Broken \.+\*\*\*Failed +0\.02 sec"
expect_line "broken\.cpp:7: Failure"
grep -q "Suite\.Fine" <<<"$out" && fail "a passed test's lines on the screen"
for log in ASan-tests TSan-tests; do
  grep -q "Suite\.Fine .*Passed" "$work/root/build/logs/$log.log" 2>/dev/null || fail "$log.log lacks the passed test"
done
expect_line "logs: $work/root/build/logs"
for name in "${stages[@]}"; do
  result=passed
  [ "$name" = "ASan tests" ] && result=failed
  grep -qxE "$name +$result +[0-9]+m[0-9]{2}s" <<<"$(summary)" || fail "summary has no \"$name $result\" line"
  grep -qxE "== $name +$result +[0-9]+m[0-9]{2}s ==" <<<"$out" || fail "no timed line at the end of $name"
done
[ "$(grep -c '^100% tests passed, 0 tests failed out of 20$' <<<"$out")" -eq 1 ] || fail "TSan ctest line missing"
grep -q "^90% tests passed, 2 tests failed out of 20$" <<<"$out" || fail "ASan ctest line missing"
# Every test of both sanitizer builds, with ZVTL_JOBS's parallelism.
grep -qx "ctest --test-dir $work/root/build/asan -j3 --output-on-failure" "$work/calls" || fail "ASan ctest call"
grep -qx "setarch $(uname -m) -R ctest --test-dir $work/root/build/tsan -j3 --output-on-failure" "$work/calls" \
  || fail "TSan ctest call"
for dir in asan tsan clang bench; do
  grep -qx "cmake --build $work/root/build/$dir -j3" "$work/calls" || fail "build of $dir not with -j3"
done
# The checks look at the source tree; the clang build is the library's alone,
# with the annotations checked and warnings as errors.
for check in format layering; do
  grep -qx "$check check of $work/root" "$work/calls" || fail "no $check check of the tree"
done
grep -qx "secret scan --require $work/root/build/asan/tests/captures $work/root/build/logs/ASan-tests.log" "$work/calls" ||
  fail "no secret scan of the ASan captures and ctest output"
grep -qx "fuzz 60 with 3 jobs" "$work/calls" || fail "no 60 s fuzz run with ZVTL_JOBS's parallelism"
clang_configure=$(grep -- "-B $work/root/build/clang " "$work/calls")
for option in -DCMAKE_CXX_COMPILER=clang++ -DZVTL_THREAD_SAFETY=ON -DZVTL_WERROR=ON -DZVTL_BUILD_TESTS=OFF; do
  [[ " $clang_configure " == *" $option "* ]] || fail "clang build configured without $option"
done

# With the Release build of setup.sh there, it is reused: no third build.
make_tree
mkdir -p "$work/root/build/release/bench"
touch "$work/root/build/release/CMakeCache.txt"
run_case "reused release build" 0
expect_last "result: passed"
grep -q "build/bench" "$work/calls" && fail "a build of its own was made"
grep -qx "cmake --build $work/root/build/release -j3" "$work/calls" || fail "build/release not brought up to date"
grep -qx "benchmark of $work/root/build/release" "$work/calls" || fail "benchmarks not from build/release"
grep -qx "install check of $work/root/build/release" "$work/calls" || fail "install check not of build/release"
grep -qx "scale --smoke --build $work/root/build/release" "$work/calls" || fail "scale smoke not of build/release"
[ "$(summary | grep -c ' passed ')" -eq ${#stages[@]} ] || fail "not every stage passed: $(summary)"

# A build that fails skips its tests and fails the run.
make_tree
run_case "failed TSan build" 1 FAIL_BUILD=tsan
expect_last "result: FAILED (TSan build, TSan tests)"
expect_line "TSan tests +skipped +\(the build failed\)"
grep -q "build/tsan -j3 --output" "$work/calls" && fail "tests of a failed build were run"

# Failed checks fail the run but stop nothing; a failed clang build fails it too.
make_tree
run_case "failed checks and clang build" 1 FAIL_CHECK="format layering" FAIL_BUILD=clang
expect_last "result: FAILED (format check, layering check, thread safety)"
expect_line "format: stub failure"
expect_line "-- the last lines of $work/root/build/logs/format-check\.log:"
grep -q "build/asan -j3 --output" "$work/calls" || fail "the tests did not run after failed checks"

# A secret found fails the run and stops nothing after it.
make_tree
run_case "secret found" 1 FAIL_CHECK=secrets
expect_last "result: FAILED (secret scan)"
grep -q "build/tsan -j3 --output" "$work/calls" || fail "the TSan tests did not run after a secret was found"

# A failed ASan build skips its tests and the secret scan.
make_tree
run_case "failed ASan build" 1 FAIL_BUILD=asan
expect_last "result: FAILED (ASan build, ASan tests, secret scan)"
grep -q "^secret scan" "$work/calls" && fail "a secret scan without tests"

# A failed fuzz run or scale smoke run fails the run and stops nothing after
# it: "stub:stage" rows.
for row in "fuzz:fuzz" "scale:scale smoke"; do
  check=${row%%:*}
  name=${row#*:}
  make_tree
  run_case "failed $name" 1 FAIL_CHECK=$check
  expect_last "result: FAILED ($name)"
  expect_line "$check: stub failure"
  grep -q "install check of" "$work/calls" || fail "the install check did not run after a failed $name"
done

# A Release build that fails skips the benchmarks and the install check.
make_tree
run_case "failed release build" 1 FAIL_BUILD=bench
expect_last "result: FAILED (Release build, benchmarks, scale smoke, install check)"
grep -q "install check of" "$work/calls" && fail "install check ran without a build"
grep -q "^scale " "$work/calls" && fail "scale smoke ran without a build"

make_tree
run_case "bad ZVTL_JOBS" 1 ZVTL_JOBS=many
[ ! -e "$work/calls" ] || fail "something ran with a bad ZVTL_JOBS"

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "test.sh summary: ok"
