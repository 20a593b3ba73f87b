#!/usr/bin/env bash
# Shows that the end-to-end cases catch a wrong choice of text path: builds the program with
# the path forced the wrong way (-DVESK_FORCE_TEXT_PATH, a test-only option) and runs, one at
# a time, the cases whose outcome depends on the path: the wide path on code page 936 (the
# main window and the notes box are then Unicode), the ANSI path on 1252 (every text is then
# GBK bytes read in code page 1252). A case counts as caught only when it ran and failed with
# the path as the reason on a failure line: the Unicode window named, or a title garbled that
# way. A case that passes, is not run, times out, is not there, or fails for another reason
# is not caught. The 1252 list is every e2e_cp1252_ case that CTest knows, less the cases
# named below whose outcome does not depend on the path, so a new case is on it by itself.
# Prints each case's result and failure lines; exits 0 when every case was caught, 1 naming
# each that was not. Not part of the test command: the 1252 cases each wait out a time limit.
# With --list it only configures the forced build and prints the cases it would run.
set -euo pipefail
cd "$(dirname "$0")/../.."
list_only=false
[ "${1:-}" = "--list" ] && list_only=true
if ! $list_only; then
  bash scripts/setup.sh
  source scripts/wine-env.sh
  trap '[ -n "${VESK_XVFB_PID:-}" ] && kill "$VESK_XVFB_PID" 2>/dev/null; true' EXIT
  ensure_display
  ensure_wine_prefix
fi

# On 936 the wide path shows the same texts as the ANSI one, so only the cases that look at
# the windows' kind tell them apart: the main window's and the notes box's class, each with
# the failure line that names the path.
declare -A cases_936_wide=(
  [e2e_main_window]="the main window is a Unicode window"
  [e2e_planted_libraries]="the notes box is a RichEdit20W, not a RichEdit20A"
)

# 1252 cases whose outcome does not depend on the text path, each with its reason. None
# today: every case starts the program, and its first box (the notice, or the report of
# the two fatal-error cases) shows garbled on the wrong path.
not_path_dependent_1252=()

# The 1252 cases of a configured tree, as CTest lists them, less the ones above.
cases_1252() {
  ctest --test-dir "$1" -N | sed -nE 's/^ *Test +#[0-9]+: (e2e_cp1252_[A-Za-z0-9_]+)$/\1/p' |
    while read -r test; do
      [[ " ${not_path_dependent_1252[*]} " == *" $test "* ]] || echo "$test"
    done
}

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

# forced_tree <path>: a tree configured with the path forced; prints it.
forced_tree() {
  local tree=build/win32-force-$1
  cmake --preset win32 -B "$tree" -DVESK_FORCE_TEXT_PATH="$1" >/dev/null 2>&1
  echo "$tree"
}

# forced_build <path>: the program and the driver built with the path forced; prints the tree.
forced_build() {
  local tree
  tree=$(forced_tree "$1")
  cmake --build "$tree" -j "$(nproc)" --target e2e_driver >/dev/null
  echo "$tree"
}

if $list_only; then
  echo "wide on 936: ${!cases_936_wide[*]}"
  echo "ANSI on 1252: $(cases_1252 "$(forced_tree ansi)" | tr '\n' ' ')"
  exit 0
fi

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
for test in "${!cases_936_wide[@]}"; do
  caught "$tree" "$test" "${cases_936_wide[$test]}"
done

echo "== the ANSI path forced where the ANSI code page is 1252"
# Their prefix is made by the e2e_prefix_cp1252 fixture, which ctest runs first.
tree=$(forced_build ansi)
notice="boxes shown: \"$(garbled 注意)\""
report="fatal-error box title \"$(garbled 'VeskPortMapper 错误')\""
mapfile -t tests_1252 < <(cases_1252 "$tree")
[ ${#tests_1252[@]} -gt 0 ] || uncaught+=("no e2e_cp1252_ case is known to CTest in $tree")
for test in "${tests_1252[@]}"; do
  case $test in
    # These show the fatal-error report, not the notice.
    e2e_cp1252_fatal_error | e2e_cp1252_out_of_memory) caught "$tree" "$test" "$report" ;;
    *) caught "$tree" "$test" "$notice" ;;
  esac
done

if [ ${#uncaught[@]} -gt 0 ]; then
  echo "not caught although the path was forced:"
  printf '  %s\n' "${uncaught[@]}"
  exit 1
fi
echo "every case caught the wrong path"
