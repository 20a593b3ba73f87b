# Sourced by the scripts that run the program or its tests under Wine: a private 32-bit
# prefix under build/, code page 936 from the locale, the screen, no Wine chatter. These
# settings reach only the commands started through wine_env: every other tool keeps the
# caller's language and screen, so what it prints stays what the scripts expect.
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# A script may choose another prefix or locale by setting these before sourcing this file.
vesk_wineprefix="${VESK_WINEPREFIX:-${WINEPREFIX:-$repo_root/build/wineprefix}}"
vesk_wine_locale="${VESK_WINE_LOCALE:-zh_CN.UTF-8}"

# Wine's environment as arguments of env(1): the screen is $VESK_DISPLAY when a script has
# chosen one (ensure_display), else the caller's $DISPLAY. A command started in the
# background as `env "${wine_vars[@]}" wine ...` is the process that $! names.
set_wine_vars() {
  local screen=${VESK_DISPLAY:-${DISPLAY:-}}
  wine_vars=(WINEPREFIX="$vesk_wineprefix" WINEARCH=win32 LC_ALL="$vesk_wine_locale"
    WINEDEBUG="${WINEDEBUG:--all}")
  [ -z "$screen" ] || wine_vars+=(DISPLAY="$screen")
}
set_wine_vars

# Runs a command in Wine's environment.
wine_env() {
  env "${wine_vars[@]}" "$@"
}

# Makes the prefix on first use; no Mono or Gecko installer is wanted. Windows are not
# left to a window manager: without one (Xvfb), Wine would wait about a second for each
# destroyed window to be unmapped, and closing the program would lag.
ensure_wine_prefix() {
  if [ ! -f "$vesk_wineprefix/system.reg" ]; then
    mkdir -p "$vesk_wineprefix"
    WINEDLLOVERRIDES="mscoree,mshtml=" wine_env wineboot --init >/dev/null 2>&1
    wine_env wineserver --wait
  fi
  if [ ! -f "$vesk_wineprefix/.vesk-unmanaged" ]; then
    wine_env wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wine_env wineserver --wait
    touch "$vesk_wineprefix/.vesk-unmanaged"
  fi
  # Windows ships SimSun (宋体), with Chinese and Latin glyphs, and Wine links its Western
  # interface faces (Tahoma, Microsoft Sans Serif) to it, as Windows does; the program names
  # it too. A Wine prefix has no font of that name, so the system's Chinese font stands in
  # for it under every locale: left to the font mapper, a request for it could get a Chinese
  # font without Latin glyphs (Droid Sans Fallback). The marker holds the replacements made,
  # so a prefix made before a face was added to them gets it on its next use.
  local faces=(SimSun 宋体) stand_in='WenQuanYi Micro Hei'
  local replacements="${faces[*]} -> $stand_in"
  if [ "$(cat "$vesk_wineprefix/.vesk-font-replacements" 2>/dev/null)" != "$replacements" ]; then
    local face
    for face in "${faces[@]}"; do
      wine_env wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "$stand_in" /f \
        >/dev/null 2>&1
    done
    wine_env wineserver --wait
    echo "$replacements" >"$vesk_wineprefix/.vesk-font-replacements"
  fi
}

# Starts a private virtual screen (Xvfb), which picks a free display number itself and
# names it once it takes connections. Exports VESK_DISPLAY and VESK_XVFB_PID; returns 1,
# saying so, when the screen does not come up within ten seconds.
start_virtual_screen() {
  local named
  named=$(mktemp "${TMPDIR:-/tmp}/vesk-display.XXXXXX")
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$named" >/dev/null 2>&1 &
  export VESK_XVFB_PID=$!
  local number="" _
  for _ in $(seq 1 100); do
    # The number arrives with a newline once the server is ready.
    if [ "$(wc -l <"$named")" -ge 1 ]; then
      number=$(head -n 1 "$named")
      break
    fi
    kill -0 "$VESK_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$named"
  if ! [[ "$number" =~ ^[0-9]+$ ]]; then
    kill "$VESK_XVFB_PID" 2>/dev/null || true
    unset VESK_XVFB_PID
    echo "the virtual screen (Xvfb) did not start" >&2
    return 1
  fi
  export VESK_DISPLAY=":$number"
  set_wine_vars
}

# Uses the caller's $DISPLAY when it answers; otherwise starts a virtual screen and says so.
ensure_display() {
  if [ -n "${DISPLAY:-}" ] && timeout 5 xdpyinfo >/dev/null 2>&1; then
    export VESK_DISPLAY=$DISPLAY
    set_wine_vars
    return
  fi
  start_virtual_screen || return 1
  echo "No display found: using a virtual framebuffer (Xvfb) on $VESK_DISPLAY." >&2
}

# The tests' recording stand-ins stand where Windows keeps the real programs, in the prefix's
# system folder: netsh.exe, which the program runs, and a cmd.exe that only records that it
# ran, since the program must never start an interpreter. Wine takes a native copy of one
# of its own programs only when its DllOverrides say so, and reads them from the prefix's
# registry (not from WINEDLLOVERRIDES set inside a Windows process). Wine's own two are kept
# in the prefix (vesk-wine-programs/); restore_wine_programs puts them back.
vesk_system32="$vesk_wineprefix/drive_c/windows/system32"
vesk_wine_programs="$vesk_wineprefix/vesk-wine-programs"

is_wine_builtin() {
  head -c 128 "$1" 2>/dev/null | grep -aq 'Wine builtin DLL'
}

# install_system_standins <folder holding netsh_standin.exe and recording_cmd.exe>
install_system_standins() {
  local from=$1 name
  mkdir -p "$vesk_wine_programs"
  for name in cmd netsh; do
    if is_wine_builtin "$vesk_system32/$name.exe"; then
      cp -p "$vesk_system32/$name.exe" "$vesk_wine_programs/$name.exe"
    fi
    if [ ! -f "$vesk_wine_programs/$name.exe" ]; then
      echo "Wine's own $name.exe is neither in $vesk_system32 nor kept in $vesk_wine_programs" >&2
      return 1
    fi
  done
  # Copied under another name and renamed into place, so a process still running the old
  # file keeps it.
  local -A standin=([cmd]=recording_cmd.exe [netsh]=netsh_standin.exe)
  for name in cmd netsh; do
    cp "$from/${standin[$name]}" "$vesk_system32/.$name.exe.new"
    mv -f "$vesk_system32/.$name.exe.new" "$vesk_system32/$name.exe"
    wine_env wine reg add 'HKCU\Software\Wine\DllOverrides' /v "$name.exe" /d native /f >/dev/null 2>&1
  done
  wine_env wineserver --wait
}

# Puts Wine's own cmd.exe and netsh.exe back, so the prefix serves anything else again.
# Nothing to do where the stand-ins were never installed.
restore_wine_programs() {
  local name
  [ -d "$vesk_wine_programs" ] || return 0
  for name in cmd netsh; do
    if [ -f "$vesk_wine_programs/$name.exe" ]; then
      cp -p "$vesk_wine_programs/$name.exe" "$vesk_system32/.$name.exe.new"
      mv -f "$vesk_system32/.$name.exe.new" "$vesk_system32/$name.exe"
    fi
    wine_env wine reg delete 'HKCU\Software\Wine\DllOverrides' /v "$name.exe" /f >/dev/null 2>&1 || true
  done
  rm -f "$vesk_system32/cmd_runs.txt"
  rm -rf "$vesk_wine_programs"
  # The tests' netsh stand-in kept its port-proxy table where Windows keeps it; Wine's own
  # netsh keeps none, so the program opens with the preset again.
  wine_env wine reg delete 'HKLM\SYSTEM\CurrentControlSet\Services\PortProxy\v4tov4\tcp' /f >/dev/null 2>&1 || true
  wine_env wineserver --wait
}
