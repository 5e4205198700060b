#!/usr/bin/env bash
# Sets a fresh Debian 12 machine up and builds the library (build/release),
# with the benchmarks that scripts/test.sh then reuses. ZVTL_JOBS sets the
# build parallelism (default: the number of cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ZVTL_JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "ZVTL_JOBS must be a positive number, not \"$jobs\"" >&2
  exit 2
fi
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZVTL_BUILD_TESTS=OFF
cmake --build "$root/build/release" -j"$jobs"
echo "Built $root/build/release/src/libzvtlhost.so"
