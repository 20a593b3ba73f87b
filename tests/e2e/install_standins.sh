#!/usr/bin/env bash
# install_standins.sh <folder of the stand-ins>: makes the Wine prefix if need be (the one
# that VESK_WINEPREFIX names, else build/wineprefix) and puts the recording cmd.exe and
# netsh.exe into its system folder (see install_system_standins in wine-env.sh).
set -euo pipefail
source "$(dirname "$0")/../../scripts/wine-env.sh"
ensure_wine_prefix
install_system_standins "$1"
