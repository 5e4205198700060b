#!/usr/bin/env bash
# Installs a configured build into a temporary prefix and checks the package
# as a client sees it: the SONAME, the exported symbols, and two small clients
# (C++ and C) built with pkg-config and with find_package, then run.
# Usage: check-install.sh BUILD_DIR
set -euo pipefail
build_dir=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
link=$(find "$prefix" -name libzvtlhost.so.0)
[ -n "$link" ] || { echo "libzvtlhost.so.0 not installed"; exit 1; }
libdir=$(dirname "$link")
so=$(readlink -f "$link")

readelf -d "$so" | grep -q 'Library soname: \[libzvtlhost.so.0\]' \
  || { echo "SONAME is not libzvtlhost.so.0"; readelf -d "$so" | grep SONAME; exit 1; }

# The exports, and besides them only the callbacks that the gSOAP
# runtime library calls back into (generated from our SOAP envelope header).
exports='initZvtlhost|terminateZvtlhost|zvtlSetLogLevel|zvtlGetLogLevel|TLBpub_setSDKLogCallback'
exports+='|_Z25TLBpub_showMediaInputItemRKNSt7__cxx1112basic_string.*|_Z26TLBpub_showMediaOutputItemRKNSt7__cxx1112basic_string.*'
exports+='|_Z21printerAbridgedCreate.*|_Z25printerAbridgedDisconnect.*|_Z17printerDisconnectRKNSt7__cxx1112basic_string.*'
exports+='|_Z20discoverPrintersVrelRKSt6vector.*|_Z26cancelDiscoverPrintersVrelv'
soap='namespaces|soap_(getelement|putelement|markelement|dupelement|delelement)|_Z[0-9]+soap_[A-Za-z_]+.*'
symbols=$(nm -D --defined-only "$so" | awk '{print $3}')
unexpected=$(grep -vxE "$exports|$soap" <<<"$symbols" || true)
[ -z "$unexpected" ] || { echo "unexpected exports:"; echo "$unexpected"; exit 1; }
expected=$(tr '|' '\n' <<<"$exports" | wc -l)
[ "$(grep -cxE "$exports" <<<"$symbols")" -eq "$expected" ] || { echo "not all $expected exports are there"; exit 1; }

export PKG_CONFIG_PATH=$libdir/pkgconfig
g++ -std=c++17 -Wall -Werror "$here/client.cpp" $(pkg-config --cflags --libs zvtlhost) -o "$work/client-pc"
gcc -std=c99 -Wall -Werror -pedantic "$here/client.c" $(pkg-config --cflags --libs zvtlhost) -o "$work/client-c"
LD_LIBRARY_PATH=$libdir "$work/client-pc"
LD_LIBRARY_PATH=$libdir "$work/client-c"

cmake -S "$here" -B "$work/client-build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/client-build" >/dev/null
"$work/client-build/client_cxx"
"$work/client-build/client_c"
echo "installed package: ok"
