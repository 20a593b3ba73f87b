#!/usr/bin/env bash
# make_prefix.sh <e2e_driver.exe> <code page>: makes the Wine prefix that VESK_WINEPREFIX
# names under the locale VESK_WINE_LOCALE (as wine-env.sh does for every prefix), puts the
# recording cmd.exe and netsh.exe from beside the driver into its system folder, then has
# the driver check there that the ANSI code page is the one the cases expect.
set -euo pipefail
source "$(dirname "$0")/../../scripts/wine-env.sh"
ensure_wine_prefix
install_system_standins "$(dirname "$1")"
wine_env wine "$1" code_page "$2"
