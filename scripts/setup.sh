#!/usr/bin/env bash
# Sets a fresh Debian 12 machine up and builds the library (build/release).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZVTL_BUILD_TESTS=OFF
cmake --build "$root/build/release" -j"$(nproc)"
echo "Built $root/build/release/src/libzvtlhost.so"
