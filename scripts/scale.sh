#!/usr/bin/env bash
# Runs the scale benchmark (bench/scale/zvtl_scale): every case in a process
# of its own, one after the other, and writes build/scale/report.json (one
# row per case with every figure) and build/scale/report.md (the main
# figures as a table). When the reference case misses its memory target, it
# runs once more with MALLOC_ARENA_MAX=2 (glibc's per-thread arenas) as an
# extra row.
#
#   scripts/scale.sh                 the whole matrix (about 20 minutes)
#   scripts/scale.sh --smoke         the smoke case only: 100 printers at
#                                    1000 ms, a 20 s window; passes when it
#                                    completes and tears down
#   scripts/scale.sh --build DIR     use that configured build as it is
#                                    (brought up to date, not reconfigured)
#
# Without --build it configures build/release (Release, benchmarks on,
# ccache when installed) and builds it. Needs root: the fakes listen on port
# 443 (and snmpsimd on 161) of 127.1.x.y addresses. Exit status 0 when every
# case that ran completed and tore down; the targets are reported, not
# enforced.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ZVTL_JOBS:-$(nproc)}
smoke=false
build=""
while [ $# -gt 0 ]; do
  case $1 in
    --smoke) smoke=true ;;
    --build) build=${2:?--build needs a folder}; shift ;;
    *) echo "usage: scale.sh [--smoke] [--build DIR]" >&2; exit 2 ;;
  esac
  shift
done

if [ -z "$build" ]; then
  build="$root/build/release"
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZVTL_BUILD_BENCH=ON -DZVTL_SANITIZE= \
    "${launcher[@]}" >/dev/null || exit 1
fi
cmake --build "$build" -j"$jobs" --target zvtl_scale || exit 1
program="$build/bench/scale/zvtl_scale"
out="$root/build/scale"
mkdir -p "$out"

# run CASE OUTPUT [ENV...]: one case in a process of its own.
run() {
  local name=$1 output=$2; shift 2
  echo "== $name =="
  env "$@" "$program" --benchmark_filter="^$name/" --benchmark_out="$output" --benchmark_out_format=json \
    --benchmark_counters_tabular=true
}

if $smoke; then
  run smoke_ws_kept_100_1000 "$out/smoke.json"
  exit $?
fi

status=0
rows=()
for name in $("$program" --benchmark_list_tests | sed -n 's|/.*||p' | grep -v '^smoke_'); do
  run "$name" "$out/$name.json" || status=1
  rows+=("$out/$name.json")
done
reference="$out/ws_kept_1000_5000.json"
if [ -f "$reference" ] && python3 -c 'import json,sys; b=json.load(open(sys.argv[1]))["benchmarks"][0]; sys.exit(0 if b.get("target_rss", 1) == 0 else 1)' "$reference"; then
  arena="$out/ws_kept_1000_5000_arena_max_2.json"
  run ws_kept_1000_5000 "$arena" MALLOC_ARENA_MAX=2 || status=1
  rows+=("$arena")
fi

python3 - "$out" "${rows[@]}" <<'PYTHON' || status=1
import json, os, sys

out, files = sys.argv[1], sys.argv[2:]
standard = {"name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
            "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit"}
rows = []
for path in files:
    case = os.path.basename(path)[:-len(".json")]
    try:
        with open(path) as f:
            runs = json.load(f)["benchmarks"]
    except (OSError, ValueError, KeyError):
        rows.append({"case": case, "error": "no output"})
        continue
    for run in runs:
        row = {"case": case, "seconds": run.get("real_time")}
        row.update({k: v for k, v in run.items() if k not in standard})
        rows.append(row)
with open(os.path.join(out, "report.json"), "w") as f:
    json.dump({"cases": rows}, f, indent=1)

columns = [("case", "case"), ("cpu_pct_core_per_100", "CPU %/100"), ("heap_kb_per_printer", "heap KB/p"),
           ("rss_kb_per_printer", "RSS KB/p"), ("heap_growth_window_pct", "heap growth %"),
           ("threads_steady", "threads"), ("fds_steady", "fds"), ("threads_after", "threads after"),
           ("fds_after", "fds after"), ("latency_p50_ms", "lat p50 ms"), ("latency_p99_ms", "lat p99 ms"),
           ("latency_max_ms", "lat max ms"), ("changes_missed", "missed"), ("callbacks_per_change", "cb/change"),
           ("connections_per_printer_min", "conn/p/min"), ("full_handshakes_per_printer_min", "full/p/min"),
           ("resumed_handshakes_per_printer_min", "resumed/p/min"),
           ("first_contact_full_handshakes_max", "first full max"), ("first_walk_all_s", "first walks s"),
           ("disconnect_all_s", "disconnect s"), ("log_lines_per_printer_min", "log/p/min"), ("fake_service_p99_ms", "fake p99 ms"), ("fake_valid", "valid"),
           ("targets_met", "targets")]

def cell(row, key):
    value = row.get(key, "")
    if isinstance(value, float):
        return "%.3g" % value if abs(value) < 1000 else "%.0f" % value
    return str(value)

lines = ["| " + " | ".join(title for _, title in columns) + " |", "|" + "---|" * len(columns)]
lines += ["| " + " | ".join(cell(row, key) for key, _ in columns) + " |" for row in rows]
with open(os.path.join(out, "report.md"), "w") as f:
    f.write("\n".join(lines) + "\n")
print("\n".join(lines))
print("report: %s" % os.path.join(out, "report.json"))
PYTHON
exit $status
