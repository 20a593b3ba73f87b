#!/usr/bin/env bash
# Shows that the end-to-end cases catch a wrong choice of text path: builds the program with
# the path forced the wrong way (-DVESK_FORCE_TEXT_PATH, a test-only option) and runs, one at
# a time, the cases whose outcome depends on the path: the wide path on code page 936 (the
# main window and the notes box are then Unicode), the ANSI path on 1252 (every text is then
# GBK bytes read in code page 1252). A case counts as caught only when it ran and failed with
# the path as the reason on a failure line: the Unicode window named, or a title garbled that
# way. A case that passes, is not run, times out, is not there, or fails for another reason
# is not caught. Cases whose outcome does not depend on the path are not on the lists.
# Prints each case's result and failure lines; exits 0 when every case was caught, 1 naming
# each that was not. Not part of the test command: the 1252 cases each wait out a time limit.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup.sh
source scripts/wine-env.sh
trap '[ -n "${VESK_XVFB_PID:-}" ] && kill "$VESK_XVFB_PID" 2>/dev/null; true' EXIT
ensure_display
ensure_wine_prefix

# A GBK text as an ANSI window shows it where the ANSI code page is 1252, written as the
# driver's log writes it: a character that GBK lacks as \uXXXX.
garbled() {
  python3 - "$1" <<'PY'
import sys
def in_gbk(c):
    try:
        return c.encode("gbk").decode("gbk") == c
    except UnicodeEncodeError:
        return False
shown = sys.argv[1].encode("gbk").decode("cp1252")
print("".join(c if in_gbk(c) else "\\u%04X" % ord(c) for c in shown))
PY
}

uncaught=()

# forced_build <path>: the program and the driver built with the path forced; prints the tree.
forced_build() {
  local tree=build/win32-force-$1
  cmake --preset win32 -B "$tree" -DVESK_FORCE_TEXT_PATH="$1" >/dev/null 2>&1
  cmake --build "$tree" -j "$(nproc)" --target e2e_driver >/dev/null
  echo "$tree"
}

# caught <tree> <test> <text of the failure line that gives the path as the reason>
caught() {
  local log result
  log=$(ctest --test-dir "$1" -R "^$2\$" --output-on-failure 2>&1 || true)
  result=$(grep -E "Test +#[0-9]+: $2 " <<<"$log" || true)
  echo "${result:-$2: no such test}"
  grep -F 'FAIL:' <<<"$log" | sed 's/^/      /' || true
  if [[ "$result" != *'***Failed'* ]]; then
    uncaught+=("$2: ${result:-no such test}")
  elif ! grep -F 'FAIL:' <<<"$log" | grep -qF -- "$3"; then
    uncaught+=("$2: failed, but no failure line says: $3")
  fi
}

echo "== the wide path forced where the ANSI code page is 936"
tree=$(forced_build wide)
caught "$tree" e2e_main_window "the main window is a Unicode window"
caught "$tree" e2e_planted_libraries "the notes box is a RichEdit20W, not a RichEdit20A"

echo "== the ANSI path forced where the ANSI code page is 1252"
# Their prefix is made by the e2e_prefix_cp1252 fixture, which ctest runs first.
tree=$(forced_build ansi)
notice="boxes shown: \"$(garbled 注意)\""
for case in startup_notice main_window esc_closes map_job delete_job unsafe_addresses add_failures \
  delete_without_rights ip_helper_stopped chinese_folder; do
  caught "$tree" "e2e_cp1252_$case" "$notice"
done
report="fatal-error box title \"$(garbled 'VeskPortMapper 错误')\""
for case in fatal_error out_of_memory; do
  caught "$tree" "e2e_cp1252_$case" "$report"
done

if [ ${#uncaught[@]} -gt 0 ]; then
  echo "not caught although the path was forced:"
  printf '  %s\n' "${uncaught[@]}"
  exit 1
fi
echo "every case caught the wrong path"
