#!/usr/bin/env bash
# The secret scan's verdicts on small capture folders: each form of each
# secret is found with its file and line, clean captures pass, and --require
# fails without a REST message or an SNMP line.
# Usage: secret-scan-test.sh PATH_TO_SECRET_SCAN_SH
set -uo pipefail
scan=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
b64() { printf '%s' "$1" | base64 -w0 | tr -d '='; }

# case name | text of line 2 of core-1.log | expected find (empty: none)
cases=(
  "clean|(Core  ) polled 127.0.0.1|"
  "password|grant password=Pw-4711-secret|the password found"
  "password in Base64|x $(b64 Pw-4711-secret) y|the password in Base64 found"
  "basic header|Authorization: Basic $(b64 operator:Pw-4711-secret)|user:password in Base64 found"
  "token|Bearer tok-12|the token prefix found"
  "community|(SNMP  ) community zvpolled|the community found"
  "community in Base64|$(b64 zvpolled)|the community in Base64 found"
  "an agent's own community|(SNMP  ) community zvpolled-status-1|the community found"
  "the credential update's password|new password New-Pw-0815-secret|kNewPassword found"
  "another printer's basic header|Authorization: Basic $(b64 operator:Secret-Pw-1)|user:kOtherPassword in Base64 found"
  "a password with a quote and a backslash|{\"password\": Pw-\"\\-0042}|kQuotedPassword found"
  "its JSON form percent-encoded|Pw-%22%5C-0042|kQuotedPassword, percent-encoded found"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name text expected <<<"$row"
  rm -rf "$work/c" && mkdir -p "$work/c"
  printf 'first line\n%s\n' "$text" >"$work/c/core-1.log"
  out=$(bash "$scan" "$work/c" 2>&1)
  status=$?
  if [ -z "$expected" ]; then
    [ $status -eq 0 ] || { echo "FAILED: $name: exit $status: $out"; failures=$((failures + 1)); }
  elif [ $status -eq 0 ] || ! grep -qxF "$work/c/core-1.log:2: $expected" <<<"$out"; then
    echo "FAILED: $name: expected \"core-1.log:2: $expected\", got: $out"
    failures=$((failures + 1))
  fi
done

# --require: a REST capture and an SNMP line must both be there.
rm -rf "$work/c" && mkdir -p "$work/c"
echo "(Core  ) x" >"$work/c/core-1.log"
bash "$scan" --require "$work/c" >/dev/null && { echo "FAILED: --require passed on nothing"; failures=$((failures + 1)); }
echo "RlxClientPrinter::connect. message" >"$work/c/rest-2.log"
bash "$scan" --require "$work/c" >/dev/null && { echo "FAILED: --require passed without SNMP"; failures=$((failures + 1)); }
echo "(SNMP  ) 127.0.0.1 Connection lost!!!" >>"$work/c/core-1.log"
bash "$scan" --require "$work/c" >/dev/null || { echo "FAILED: --require failed with both"; failures=$((failures + 1)); }
bash "$scan" "$work/missing" >/dev/null && { echo "FAILED: a missing folder passed"; failures=$((failures + 1)); }

[ $failures -eq 0 ] && echo "secret scan test: ok"
exit $((failures != 0))
