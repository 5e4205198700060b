#!/usr/bin/env bash
# Runs scripts/check-layering.py over small scratch trees, one include each,
# and checks its verdict: an include of a folder below passes, of one above
# or beside fails with the include named, and what sits on top (tests/) or
# outside our folders is not checked.
# Usage: check-layering-test.sh PATH_TO_CHECK_LAYERING_PY
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# FILE|INCLUDE|VERDICT: ok, or the folder the report names as including
cases=(
  "printer/jobs/JobList.cpp|printer/core/CoreLog.h|ok"
  "printer/jobs/JobList.cpp|printer/jobs/records/Record.h|ok"
  "printer/jobs/records/Record.cpp|printer/jobs/JobList.h|printer/jobs/records"
  "printer/core/CoreLog.h|WS/transport/SoapSession.h|printer/core"
  "WS/retrieval/WSRetrieval.cpp|platform/Mutex.h|ok"
  "WS/transport/SoapSession.cpp|WS/documents/WSSession.h|WS/transport"
  "WS/paper/Paper.cpp|WS/jobs/Job.h|WS/paper"
  "vrelkit/PrinterVrel/status/Alerts.cpp|printer/status/Alerts.h|ok"
  "vrelkit/PrinterVrel/status/Alerts.cpp|WS/retrieval/WSRetrieval.h|vrelkit/PrinterVrel"
  "printer/core/Length.h|zvtlhost/Length.h|ok"
  "include/zvtlhost/Length.h|printer/core/Length.h|include"
  "src/Exports.cpp|legacy/LegacyPrinterRegistry.h|ok"
  "tests/ws/SomeTest.cpp|src/Exports.h|ok"
  "WS/schema/Converter.cpp|soap20H.h|ok"
)

for row in "${cases[@]}"; do
  IFS='|' read -r file include verdict <<<"$row"
  rm -rf "$work/root"
  mkdir -p "$work/root/$(dirname "$file")"
  printf '#include <vector>\n\n#include "%s"\n' "$include" >"$work/root/$file"
  out=$(python3 "$script" "$work/root" 2>&1)
  status=$?
  if [ "$verdict" = ok ]; then
    [ "$status" -eq 0 ] || { echo "FAILED: $file including $include: refused: $out"; failures=$((failures + 1)); }
  elif [ "$status" -eq 0 ]; then
    echo "FAILED: $file including $include: passed"
    failures=$((failures + 1))
  elif ! grep -qxF "$file:3: $verdict includes $include" <<<"$out"; then
    echo "FAILED: $file including $include: not named in: $out"
    failures=$((failures + 1))
  fi
done

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "check-layering: ok"
