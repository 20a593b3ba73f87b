#!/usr/bin/env bash
# Measures the program under Wine: a map job against its floor (twenty-two plain starts of the
# netsh stand-in in the prefix's system folder), click to first command, the window's answers during a slow job,
# start-up, and footprint. Prints a table of medians with min and max over several runs
# and writes it, with the machine it ran on, to docs/benchmark.md.
# Usage: scripts/bench.sh [runs]   (default 5; each run starts the program afresh)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-5}
build=build/bench-win32

bash scripts/setup.sh
cmake -S . -B "$build" --toolchain cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$build" -j "$(nproc)" --target e2e_driver >/dev/null

source scripts/wine-env.sh
trap '[ -n "${VESK_XVFB_PID:-}" ] && kill "$VESK_XVFB_PID" 2>/dev/null; true' EXIT
ensure_display
ensure_wine_prefix
install_system_standins "$build/tests/e2e"

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
samples=$(mktemp)
for run in $(seq 1 "$runs"); do
  echo "run $run of $runs" >&2
  if ! wine_env wine "$build/tests/e2e/e2e_driver.exe" bench "$PWD/$build/VeskPortMapper.exe" >"$samples.run" 2>&1; then
    cat "$samples.run" >&2
    echo "bench: run $run failed" >&2
    exit 1
  fi
  grep '^sample ' "$samples.run" >>"$samples"
done
rm -f "$samples.run"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
python3 - "$samples" "$runs" "$(date -u '+%Y-%m-%d %H:%M UTC')" "$(uname -a)" "$(nproc)" "$cpu" \
  "$(wine_env wine --version)" "$load_before" "$load_after" docs/benchmark.md <<'PY'
import statistics, sys

path, runs, date, uname, cores, cpu, wine, load_before, load_after, out = sys.argv[1:]
values = {}
for line in open(path):
    _, name, value = line.split()
    values.setdefault(name, []).append(float(value))
# All runs pooled: the median map job over twenty-two times the median floor command.
if values.get("map_job_ms") and values.get("floor_command_ms"):
    values["pooled_ratio"] = [statistics.median(values["map_job_ms"]) /
                              (20 * statistics.median(values["floor_command_ms"]))]

# figure key, what it is, unit, target (or None)
figures = [
    ("map_job_ms", "Map job: click on 按钮1 to its completion box", "ms", None),
    ("map_job_floor_ms", "Floor: 22 x median of one netsh stand-in", "ms", None),
    ("map_job_to_floor_ratio", "Map job / floor (per run)", "", ("<=", 1.10)),
    ("pooled_ratio", "Map job / floor (all runs pooled)", "", ("<=", 1.10)),
    ("floor_command_ms", "One netsh stand-in, started and waited for", "ms", None),
    ("click_to_first_command_ms", "Click on 按钮1 to the first netsh start", "ms", None),
    ("last_command_to_box_ms", "Last command's end to the completion box", "ms", None),
    ("worst_round_trip_ms", "Worst WM_NULL round trip during a slow job (10 ms sampling)", "ms", ("<=", 50)),
    ("start_to_notice_ms", "Process start to the start-up notice on screen", "ms", None),
    ("notice_to_window_ms", "Notice dismissed to the main window shown", "ms", None),
    ("peak_working_set_kib", "Peak working set", "KiB", None),
    ("exe_size_kib", "VeskPortMapper.exe size", "KiB", None),
]

def fmt(v):
    return f"{v:.3f}" if abs(v) < 10 else f"{v:.1f}"

rows = []
verdicts = []
for key, what, unit, target in figures:
    v = values.get(key, [])
    if not v:
        rows.append(f"| {what} | {unit} | - | - | - | 0 |")
        continue
    med = statistics.median(v)
    rows.append(f"| {what} | {unit} | {fmt(med)} | {fmt(min(v))} | {fmt(max(v))} | {len(v)} |")
    if target:
        op, limit = target
        # The target holds for the median and for the worst run.
        worst = max(v)
        verdicts.append(f"- {what}: median {fmt(med)}, worst run {fmt(worst)}, target {op} {limit}: "
                        + ("met" if worst <= limit else ("met by the median, not by every run" if med <= limit else "missed")))

table = "\n".join(["| Figure | Unit | Median | Min | Max | Samples |", "|---|---|---|---|---|---|"] + rows)
text = f"""# Benchmark

Measured by `scripts/bench.sh {runs}`: {runs} runs, each starting the program afresh under Wine
(Xvfb, no window manager) with the netsh stand-in of the end-to-end tests in the prefix's
system folder. The driver works the program from outside, as in the end-to-end tests. Each
run measures the floor (one netsh stand-in started hidden as the program starts it, the
system folder's netsh.exe in the system folder, and waited for, six times) in turns with a map job, five turns, so both meet the same machine; the run's
ratio is its median map job over twenty-two times its median floor command. The pooled ratio
does the same over all runs' samples.

- Date: {date}
- Machine: `{uname}`
- Cores: {cores}; CPU: {cpu}
- Wine: {wine}
- Load average (1, 5, 15 min) before and after: {load_before}; {load_after}

{table}

Targets:
{chr(10).join(verdicts)}

Times depend on what else the machine does; the figures of one run of this script are taken
under the same conditions. Nothing here is asserted by the test command.
"""
open(out, "w").write(text)
print(table)
print()
print("\n".join(verdicts))
print(f"\nwritten to {out}")
PY
rm -f "$samples"
