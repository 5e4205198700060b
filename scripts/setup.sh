#!/usr/bin/env bash
# Sets a fresh Debian 12 machine up and builds the library (build/release),
# with the example client and the benchmarks that scripts/test.sh then
# reuses, then shows the example client following a fake printer
# (scripts/demo.sh). ZVTL_JOBS sets the build parallelism (default: the
# number of cores).
#
#   scripts/setup.sh [--no-demo]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
demo=1
for arg in "$@"; do
  case $arg in
    --no-demo) demo=0 ;;
    *)
      echo "usage: scripts/setup.sh [--no-demo]" >&2
      exit 2
      ;;
  esac
done
jobs=${ZVTL_JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "ZVTL_JOBS must be a positive number, not \"$jobs\"" >&2
  exit 2
fi
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZVTL_BUILD_TESTS=OFF
cmake --build "$root/build/release" -j"$jobs"
echo "Built $root/build/release/src/libzvtlhost.so"
if [ "$demo" -eq 1 ]; then
  if ! "$root/scripts/demo.sh" "$root/build/release"; then
    echo "The demo did not run through; the build in $root/build/release is complete" >&2
    echo "(scripts/setup.sh --no-demo builds without it)." >&2
    exit 1
  fi
fi
