#!/usr/bin/env bash
# Puts Wine's own cmd.exe and netsh.exe back into the test prefix's system folder, in place
# of the tests' recording stand-ins, and removes the port-proxy table that the netsh
# stand-in kept in the prefix's registry, so the prefix serves anything else again. The prefix
# is build/wineprefix, or the one that VESK_WINEPREFIX names (e.g. build/wineprefix-cp1252).
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
restore_wine_programs
echo "Wine's own cmd.exe and netsh.exe are back in $vesk_system32; the tests' port-proxy table is gone"
