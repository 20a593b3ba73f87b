#!/usr/bin/env bash
# Takes the README's screenshot: the program under Wine in a virtual framebuffer, the
# start-up notice dismissed, the window cut out of the screen into docs/window.png.
#
# With --cp1252 it takes the guide's picture of the window on an English Windows: a Wine
# prefix of its own (build/wineprefix-cp1252, as the tests make it) under en_US.UTF-8, so
# the ANSI code page is 1252 and the program shows its texts through the wide calls. The
# picture goes to docs/window-english-windows.png.
#
# With --address-in-force it takes the picture of the window opened over a port-proxy table
# in the prefix's registry whose ten rules 31400–31409 point to 10.0.0.7, in Windows' format
# (as the tests' netsh stand-in keeps it): the node address box starts with 10.0.0.7. The
# table is removed again at the end; the picture goes to
# build/screenshots/window-address-in-force.png, for a person to look at, not into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  "")
    picture=docs/window.png
    ;;
  --cp1252)
    picture=docs/window-english-windows.png
    # Read by wine-env.sh: Wine's prefix and locale for this picture only.
    VESK_WINEPREFIX="$PWD/build/wineprefix-cp1252"
    VESK_WINE_LOCALE=en_US.UTF-8   # Wine's ANSI code page follows it: 1252
    ;;
  --address-in-force)
    picture=build/screenshots/window-address-in-force.png
    address_in_force=1
    ;;
  *)
    echo "usage: $0 [--cp1252 | --address-in-force]" >&2
    exit 2
    ;;
esac

bash scripts/setup.sh
command -v xdotool >/dev/null && command -v import >/dev/null || {
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xdotool imagemagick >/dev/null
}
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)" --target VeskPortMapper

source scripts/wine-env.sh
portproxy_key='HKLM\SYSTEM\CurrentControlSet\Services\PortProxy\v4tov4\tcp'
remove_table() {
  if [ -n "${address_in_force:-}" ]; then
    wine_env wine reg delete "$portproxy_key" /f >/dev/null 2>&1 || true
  fi
}
trap 'kill ${program:-} 2>/dev/null; remove_table; wine_env wineserver -k 2>/dev/null; kill "${VESK_XVFB_PID:-}" 2>/dev/null; true' EXIT
start_virtual_screen   # always a framebuffer of a known size, whatever the caller has
ensure_wine_prefix
if [ -n "${address_in_force:-}" ]; then
  # One REG_SZ value per rule, "*/<port>" = "<connect address>/<port>", as netsh writes them
  # for a command without listenaddress; the program reads them before its window shows.
  wine_env wine reg delete "$portproxy_key" /f >/dev/null 2>&1 || true
  for port in $(seq 31400 31409); do
    wine_env wine reg add "$portproxy_key" /v "*/$port" /t REG_SZ /d "10.0.0.7/$port" /f >/dev/null
  done
fi
# The X tools below work on the same screen as Wine.
export DISPLAY=$VESK_DISPLAY

env "${wine_vars[@]}" wine build/win32/VeskPortMapper.exe &
program=$!

# The notice comes first; Enter presses its OK button.
notice=$(xdotool search --sync --onlyvisible --name '^注意$' | head -n 1)
sleep 1
xdotool mousemove --window "$notice" 10 10 click 1 key Return
window=$(xdotool search --sync --onlyvisible --name '^Vesk节点-云服务器代理' | head -n 1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
mkdir -p "$(dirname "$picture")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$picture"
echo "wrote $picture (${WIDTH}x${HEIGHT})"
