#!/usr/bin/env bash
# Shows the library at work: the fake printer (testing/fakeprinter) plays a
# short print job from testing/fakeprinter/demo/ (Awake, printing, Awake
# again; ink 80% then 78%; an alert raised, then cleared) and the example
# client zvtl-monitor follows it for 12 s at one poll a second.
#
#   scripts/demo.sh [BUILD_DIR]      (default build/release, as setup.sh builds it)
#
# The printer's HTTPS certificate comes from a test CA made for the run; a
# temporary settings file (ZVTLHOST_REGISTRY) names that CA, so certificate
# checks stay on and the user's own settings are not read. As root the
# printer listens on the first free address of the tests' range
# 127.0.0.2 .. 127.0.0.253, holding that address's lock file
# (/tmp/zvtl-fakeprinter-locks, as the tests do) while the demo runs, so a
# test run beside it never takes the same address; otherwise everything runs
# in a user and network namespace of its own (unshare) with only its loopback
# up, on 127.0.0.2, so the host's network is untouched. The printer is stopped and the temporary files
# removed when the demo ends, also on Ctrl-C.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" 2>/dev/null && pwd) || {
  echo "no build folder ${1:-$root/build/release}: run scripts/setup.sh first" >&2
  exit 2
}
monitor=$build/examples/zvtl-monitor/zvtl-monitor
if [ ! -x "$monitor" ]; then
  echo "$monitor is missing: build the target zvtl-monitor first" >&2
  exit 2
fi

if [ "$(id -u)" -ne 0 ] && [ -z "${ZVTL_DEMO_NAMESPACE:-}" ]; then
  # Mapped to root in a new user namespace, the demo may bind the printer's
  # ports in the new network namespace, which only this process tree sees.
  if ! unshare --user --map-root-user --net true 2>/dev/null; then
    echo "cannot make a user and network namespace (unshare): run the demo as root," >&2
    echo "or allow unprivileged user namespaces (sysctl kernel.unprivileged_userns_clone=1)" >&2
    exit 1
  fi
  ZVTL_DEMO_NAMESPACE=1 exec unshare --user --map-root-user --net bash "$0" "$build"
fi
if [ -n "${ZVTL_DEMO_NAMESPACE:-}" ]; then
  ip link set lo up
fi

# True when ADDRESS's ports of the fake printer (443, 8080, 80) can be bound.
ports_free() {
  python3 - "$1" <<'PY'
import socket, sys
for port in (443, 8080, 80):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        s.bind((sys.argv[1], port))
    except OSError:
        sys.exit(1)
    finally:
        s.close()
PY
}

address=127.0.0.2
if [ -z "${ZVTL_DEMO_NAMESPACE:-}" ]; then
  # On the host: the first address of the tests' range whose lock this
  # process takes (held on descriptor lock_fd until the demo exits) and whose
  # ports are free.
  lock_dir=/tmp/zvtl-fakeprinter-locks
  mkdir -p "$lock_dir"
  address=
  for n in $(seq 2 253); do
    candidate=127.0.0.$n
    exec {lock_fd}<>"$lock_dir/$candidate.lock" || continue
    if flock -n "$lock_fd" && ports_free "$candidate"; then
      address=$candidate
      break
    fi
    exec {lock_fd}>&-
  done
  if [ -z "$address" ]; then
    echo "no free address in 127.0.0.2 .. 127.0.0.253 for the fake printer" >&2
    exit 1
  fi
fi
fake=$root/testing/fakeprinter
work=$(mktemp -d "${TMPDIR:-/tmp}/zvtl-demo-XXXXXX")
printer_pid=
cleanup() {
  if [ -n "$printer_pid" ]; then
    kill -TERM "$printer_pid" 2>/dev/null || true
    wait "$printer_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

bash "$fake/make-certs.sh" "$work" "$address"
printf 'SOFTWARE\\ZV\\\tCAFile\t%s\n' "$work/ca.pem" >"$work/registry"
export ZVTLHOST_REGISTRY=$work/registry

python3 "$fake/fakeprinter.py" --address "$address" --script "$fake/demo/script.json" \
  --fixtures "$fake/demo" --log "$work/requests.log" --cert "$work/server.pem" --key "$work/server.key" \
  >"$work/printer.out" 2>&1 &
printer_pid=$!
for _ in $(seq 100); do
  grep -q READY "$work/printer.out" && break
  kill -0 "$printer_pid" 2>/dev/null || break
  sleep 0.1
done
if ! grep -q READY "$work/printer.out"; then
  echo "the fake printer did not start on $address:" >&2
  cat "$work/printer.out" >&2
  exit 1
fi

echo "Fake printer on https://$address (its certificate checked against a test CA)."
echo "zvtl-monitor $address --poll-ms 1000 --seconds 12:"
status=0
"$monitor" "$address" --poll-ms 1000 --seconds 12 2>"$work/warnings.log" || status=$?
if [ -s "$work/warnings.log" ]; then
  # Shown once each with their count: the demo printer serves three of the
  # trees the example asks for, so the library warns at every poll.
  echo "Warnings and errors the library logged (zvtl-monitor's standard error), counted;"
  echo "\"not all WS trees are OK\" is expected: the demo printer serves only the status, ink and alert trees."
  sort "$work/warnings.log" | uniq -c | sort -rn | head -n 5
fi
if [ "$status" -ne 0 ]; then
  echo "zvtl-monitor failed (exit status $status)" >&2
  exit "$status"
fi
echo "Demo finished."
