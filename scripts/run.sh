#!/usr/bin/env bash
# Builds the program and runs it under Wine: on $DISPLAY to be worked by hand, or, with no
# display, through its main job in a virtual screen with screenshots. See --help.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  cat <<'EOF'
Usage: bash scripts/run.sh [-h|--help]

Installs what is missing (scripts/setup.sh), builds the program and runs it under Wine.

With a display ($DISPLAY set and reachable): starts VeskPortMapper.exe on it; you work it
by hand and close it (Esc) when done. Under Wine its buttons run Wine's own netsh, a stub
that changes nothing and reports success (put back in place of the tests' stand-in if they
had left it): the map job reads the table back, finds none of its ten rules and says so
(10 条映射中有 10 条添加失败); the delete job finds none left and says it is done.

Without a display: says so, starts a virtual screen (Xvfb) and takes the program through
its main job as a user would, with the emulated port-proxy table of the end-to-end tests
(their recording netsh stand-in in the Wine prefix's system folder, where the program
runs it from, beside a cmd.exe that only records that it ran; the netsh stand-in keeps the
table in the prefix's registry as Windows does, and scripts/restore-wine-programs.sh puts
Wine's own two back): the start-up notice,
OK, the main window, a click on 端口一键映射 with the preset address, the completion box,
OK, Esc. Screenshots of the notice, the window and the completion box go to build/run/
as PNG files; their paths and the emulated table, read from the registry, are printed. Every step has a time limit.
Exits 0 when every step went as expected, otherwise non-zero naming the step that did not.
The virtual screen and Wine are stopped at the end.

Ctrl+C at any point ends the script and what it started.
EOF
}

case "${1:-}" in
  -h | --help)
    usage
    exit 0
    ;;
  "") ;;
  *)
    usage >&2
    exit 2
    ;;
esac

# What this script started, so that it ends with the script, on Ctrl+C too. Background
# processes of a script ignore Ctrl+C, so they are ended here by their ids.
walker=""
wine_started=0
stop_wine=0
cleanup() {
  if [ -n "$walker" ]; then
    kill "$walker" 2>/dev/null || true
    wait "$walker" 2>/dev/null || true
  fi
  if [ "$wine_started" = 1 ] && [ "$stop_wine" = 1 ]; then
    wine_env wineserver -k 2>/dev/null || true
    wine_env timeout 10 wineserver -w 2>/dev/null || true
  fi
  if [ -n "${VESK_XVFB_PID:-}" ]; then
    kill "$VESK_XVFB_PID" 2>/dev/null || true
  fi
}
trap cleanup EXIT
trap 'echo >&2; echo "run.sh: interrupted" >&2; stop_wine=1; exit 130' INT TERM

bash scripts/setup.sh

if [ -n "${DISPLAY:-}" ] && timeout 5 xdpyinfo >/dev/null 2>&1; then
  cmake --preset win32 >/dev/null
  cmake --build --preset win32 -j "$(nproc)" --target VeskPortMapper
  source scripts/wine-env.sh
  wine_started=1
  ensure_wine_prefix
  restore_wine_programs
  # In the background and waited for, so that Ctrl+C reaches the trap at once.
  env "${wine_vars[@]}" wine build/win32/VeskPortMapper.exe &
  walker=$!
  wait "$walker"
  walker=""
  exit 0
fi

echo "No display found: the program's main job is walked through in a virtual screen (Xvfb), with screenshots in build/run/."
cmake --preset win32 >/dev/null
# The driver of the end-to-end tests, with the program and the stand-ins it depends on.
cmake --build --preset win32 -j "$(nproc)" --target e2e_driver
source scripts/wine-env.sh
stop_wine=1
if ! start_virtual_screen 2>/dev/null; then
  echo "run.sh: the virtual screen (Xvfb) did not start" >&2
  exit 1
fi
wine_started=1
ensure_wine_prefix
install_system_standins build/win32/tests/e2e

out=build/run
rm -rf "$out"
mkdir -p "$out"
log="$out/walkthrough.log"
: >"$log"
# The driver's own steps have time limits; this one covers the whole walk-through.
limit=150
env "${wine_vars[@]}" timeout -k 5 "$limit" wine build/win32/tests/e2e/e2e_driver.exe walkthrough \
  "$PWD/build/win32/VeskPortMapper.exe" "$PWD/$out" >"$log" 2>&1 &
walker=$!
tail -n +1 -s 0.2 -f --pid="$walker" "$log"
status=0
wait "$walker" || status=$?
walker=""

if [ "$status" -eq 0 ]; then
  echo "run.sh: every step went as expected; screenshots and the driver's log are in $PWD/$out/"
  exit 0
fi
step=$(sed -n 's/.*step: //p' "$log" | tail -n 1)
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
  echo "run.sh: the walk-through did not end within $limit s; stopped at step: ${step:-start of the driver}" >&2
else
  echo "run.sh: the walk-through failed at step: ${step:-start of the driver} (exit $status); log: $PWD/$log" >&2
fi
exit 1
