#!/usr/bin/env bash
# Takes the README's screenshot: the program under Wine in a virtual framebuffer, the
# start-up notice dismissed, the window cut out of the screen into docs/window.png.
#
# With --cp1252 it takes the guide's picture of the window on an English Windows: a Wine
# prefix of its own (build/wineprefix-cp1252, as the tests make it) under en_US.UTF-8, so
# the ANSI code page is 1252 and the program shows its texts through the wide calls. The
# picture goes to docs/window-english-windows.png.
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
  *)
    echo "usage: $0 [--cp1252]" >&2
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
trap 'kill ${program:-} 2>/dev/null; wine_env wineserver -k 2>/dev/null; kill "${VESK_XVFB_PID:-}" 2>/dev/null; true' EXIT
start_virtual_screen   # always a framebuffer of a known size, whatever the caller has
ensure_wine_prefix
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
mkdir -p docs
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$picture"
echo "wrote $picture (${WIDTH}x${HEIGHT})"
