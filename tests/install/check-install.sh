#!/usr/bin/env bash
# Installs a configured build into a temporary prefix and checks the package
# as a client sees it: the SONAME, the exported symbols against the installed
# headers, and two small clients (C++ and C) built with pkg-config and with
# find_package, then run; the examples of the installed headers and of the
# README built against the package; and the example client built against it.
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

# What the shared object exports: the functions and members the installed
# headers mark ZVTL_API, each with its symbol, and besides them only the
# callbacks that the gSOAP runtime library calls back into (generated from our
# SOAP envelope header). Names are compared demangled, without parameters.
soap='namespaces|soap_(getelement|putelement|markelement|dupelement|delelement)|_Z[0-9]+soap_[A-Za-z_]+.*'
# One line per ZVTL_API declaration: "name" or "Class::name".
awk '
  /^(class|struct)[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*([{:]|$)/ { scope = $2; sub(/[^A-Za-z0-9_].*$/, "", scope); scope = scope "::" }
  /^};/ { scope = "" }
  /^[ \t]*ZVTL_API[ \t]/ {
    text = $0
    sub(/^[ \t]*ZVTL_API[ \t]+/, "", text)
    sub(/\(.*$/, "", text)
    n = split(text, words, /[ \t*&]+/)
    print scope words[n]
  }' "$prefix/include/zvtlhost"/*.h >"$work/declared"
nm -D --defined-only "$so" | awk '{print $3}' >"$work/mangled"
c++filt <"$work/mangled" | paste "$work/mangled" - >"$work/symbols"
awk -F'\t' -v soap="^($soap)\$" '
  NR == FNR { declared[$0]++; next }
  {
    name = $2
    sub(/\(.*$/, "", name)
    if (name in declared) {
      if (!($2 in seen)) { seen[$2] = 1; exported[name]++ }
    } else if ($1 !~ soap) {
      print "unexpected export: " $2; bad = 1
    }
  }
  END {
    for (name in declared) {
      if (exported[name] < declared[name]) {
        print "declared ZVTL_API but not exported: " name " (" declared[name] " declared, " exported[name] + 0 " exported)"
        bad = 1
      }
    }
    exit bad
  }' "$work/declared" "$work/symbols"

# The API itself: each of these is declared and exported.
api='initZvtlhost terminateZvtlhost zvtlSetLogLevel zvtlGetLogLevel TLBpub_setSDKLogCallback
  TLBpub_showMediaInputItem TLBpub_showMediaOutputItem
  printerAbridgedCreate printerAbridgedDisconnect printerDisconnect printerCreateVrel printerDisconnectVrel
  updateRlxCredentialsVrel wakeUpVrel cancelWakeUpRequestVrel discoverPrintersVrel cancelDiscoverPrintersVrel
  Distance::Distance Distance::valueAt Distance::operator+= Distance::operator< Distance::operator<=
  Distance::operator== Length::operator== Length::operator!='
# The diagnostic dumps.
api="$api
  TLBpub_showIdentification TLBpub_showDeviceStatusOverview TLBpub_showDeviceStatusActivitiesOverview
  TLBpub_showDiscoveredPrinter TLBpub_showDrawer TLBpub_showDrawerSnapshot TLBpub_showMediaInput
  TLBpub_showMediaInputSnapshot TLBpub_showMediaOutbin TLBpub_showMediaOutbinSnapshot TLBpub_showMediaOutput
  TLBpub_showMediaOutputInstalledInfo TLBpub_showMediaOutputSnapshot TLBpub_showMediaCuttingDevice
  TLBpub_showMediaCuttingSnapshot TLBpub_showInkSlot TLBpub_showInkSlotGroup TLBpub_showInkSupplyGroupSnapshot
  TLBpub_showPHSlot TLBpub_showMaintenanceCondensateCollector TLBpub_showMaintenanceAirflowsKit
  TLBpub_showMaintenancePreventiveKit TLBpub_showMaintenanceCartridge TLBpub_showMaintenanceTank
  TLBpub_showMaintenanceFilter"
for name in $api; do
  grep -qxF "$name" "$work/declared" || { echo "not declared ZVTL_API: $name"; exit 1; }
done

# The clients must not read or write the user's own settings.
export ZVTLHOST_REGISTRY=$work/registry
export PKG_CONFIG_PATH=$libdir/pkgconfig
g++ -std=c++17 -Wall -Werror "$here/client.cpp" $(pkg-config --cflags --libs zvtlhost) -o "$work/client-pc"
gcc -std=c99 -Wall -Werror -pedantic "$here/client.c" $(pkg-config --cflags --libs zvtlhost) -o "$work/client-c"
LD_LIBRARY_PATH=$libdir "$work/client-pc"
LD_LIBRARY_PATH=$libdir "$work/client-c"

"$here/compile-examples.sh" "$prefix/include" "$here/../../README.md" "$work/examples" \
  $(pkg-config --libs zvtlhost)

cmake -S "$here" -B "$work/client-build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/client-build" >/dev/null
"$work/client-build/client_cxx"
"$work/client-build/client_c"
# The example client, alone against the package.
cmake -S "$here/../../examples/zvtl-monitor" -B "$work/monitor-build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/monitor-build" >/dev/null
LD_LIBRARY_PATH=$libdir "$work/monitor-build/zvtl-monitor" 2>/dev/null && exit 1 || [ $? -eq 2 ]
echo "installed package: ok"
