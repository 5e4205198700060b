#!/usr/bin/env bash
# Runs one test program (and the listing of its tests) apart from every other
# test: in a network namespace of its own with only its loopback up, so that
# the peers it starts on 127.x.y.z are reachable by it alone, and with a
# settings store of its own (ZVTLHOST_REGISTRY in a fresh temporary folder).
# The program runs as a child; when it has ended, for whatever reason (an
# exit, a crash, a sanitizer's abort), every process still in the namespace
# is killed and the folder removed. Exits with the program's status.
#
# The namespace needs root and unshare/ip (util-linux, iproute2); without
# them the program runs on the host's network, with its own settings store
# all the same. Leading NAME=VALUE arguments are exported first (as env(1)).
# Usage: isolated-test.sh [NAME=VALUE ...] PROGRAM [ARGUMENTS ...]
set -uo pipefail

while [[ $# -gt 0 && $1 =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; do
  export "${1?}"
  shift
done
if [[ $# -eq 0 ]]; then
  echo "usage: $0 [NAME=VALUE ...] PROGRAM [ARGUMENTS ...]" >&2
  exit 2
fi

# Once: into a new network namespace, as this same script.
if [[ -z ${ZVTL_ISOLATED_NETWORK:-} && $EUID -eq 0 ]] && command -v ip >/dev/null &&
  unshare --net true 2>/dev/null; then
  exec env ZVTL_ISOLATED_NETWORK=1 unshare --net -- bash "$0" "$@"
fi

private=0
if [[ ${ZVTL_ISOLATED_NETWORK:-} == 1 ]]; then
  unset ZVTL_ISOLATED_NETWORK
  ip link set lo up || { echo "isolated-test: cannot bring the loopback up" >&2; exit 1; }
  private=1
fi

folder=$(mktemp -d "${TMPDIR:-/tmp}/zvtl-test-XXXXXX") || exit 1
export ZVTLHOST_REGISTRY="$folder/registry"
if [[ $private -eq 1 ]]; then
  # The peers' address locks only need to part this program's own peers.
  export ZVTL_PEER_LOCK_DIR="$folder/locks"
fi

# Kills every process but this script in the network namespace that the
# file names, until none is left (a process may start another as it goes).
end_processes_in() {
  local namespace=$1 round entry found
  for round in {1..100}; do
    found=0
    for entry in /proc/[0-9]*; do
      if [[ ${entry#/proc/} != "$$" && $entry/ns/net -ef $namespace ]]; then
        kill -KILL "${entry#/proc/}" 2>/dev/null && found=1
      fi
    done
    [[ $found -eq 0 ]] && return
    sleep 0.02
  done
  echo "isolated-test: processes are left in network namespace $namespace" >&2
}

# What the program left: the processes in this namespace, and the further
# namespaces it made (tests/support/NetworkNamespace.h names them after its
# process id) with their processes.
end_leftovers() {
  local made
  end_processes_in "/proc/$$/ns/net"
  for made in /run/netns/zvtl-"$child"-*; do
    [[ -e $made ]] || continue
    end_processes_in "$made"
    ip netns del "${made##*/}" 2>/dev/null
  done
}

# The program, with SIGINT and SIGQUIT as this script got them (a background
# job would ignore them); a signal to this script is handed on to it.
(
  trap - INT QUIT
  exec "$@"
) &
child=$!
trap 'kill -TERM "$child" 2>/dev/null' TERM HUP
trap 'kill -INT "$child" 2>/dev/null' INT
while true; do
  wait "$child"
  status=$?
  kill -0 "$child" 2>/dev/null || break
done
trap - TERM HUP INT

if [[ $private -eq 1 ]]; then
  end_leftovers
fi
rm -rf "$folder"
exit "$status"
