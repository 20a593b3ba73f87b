#!/usr/bin/env bash
# Shows that the end-to-end cases catch a wrong choice of text path: builds the program with
# the path forced the wrong way (-DVESK_FORCE_TEXT_PATH, a test-only option) and runs the
# cases that must then fail: the wide path on code page 936 (the main window and the notes
# box are then Unicode), the ANSI path on 1252 (every text is then garbled). Prints each
# case's failure lines; exits 0 when every one of these cases failed, 1 naming any that
# passed. Not part of the test command: the 1252 run waits out a time limit per case.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup.sh
source scripts/wine-env.sh
trap '[ -n "${VESK_XVFB_PID:-}" ] && kill "$VESK_XVFB_PID" 2>/dev/null; true' EXIT
ensure_display
ensure_wine_prefix

status=0
# forced <path> <tests that must fail, as a ctest regex>
forced() {
  local tree=build/win32-force-$1
  echo "== the $1 path forced: $2 must fail"
  cmake --preset win32 -B "$tree" -DVESK_FORCE_TEXT_PATH="$1" >/dev/null 2>&1
  cmake --build "$tree" -j "$(nproc)" --target e2e_driver >/dev/null
  local log
  log=$(ctest --test-dir "$tree" -R "$2" --output-on-failure 2>&1 || true)
  grep -E 'FAIL:|Test +#' <<<"$log" || true
  local passed
  passed=$(awk '/Test +#/ && /Passed/ && !/e2e_prefix_/ { print $4 }' <<<"$log")
  if [ -n "$passed" ]; then
    echo "passed although the path was forced: $passed"
    status=1
  fi
}
forced wide '^e2e_(main_window|planted_libraries)$'
# Its prefix is made by the e2e_prefix_cp1252 fixture, which ctest runs first.
forced ansi '^e2e_cp1252_'
exit $status
