#!/usr/bin/env bash
# Builds everything and runs every test: the native core's unit tests (plain, under
# AddressSanitizer+UndefinedBehaviorSanitizer, under ThreadSanitizer), the Windows build's
# tests under Wine (engine layer and end to end), the static checks, the
# reproducible-build check, the release archive's check (with its guide page in headless
# Chromium) and the signed-release check. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

for preset in native asan tsan; do
  echo "== native core: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

echo "== win32 build and tests under Wine"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"
source scripts/wine-env.sh
trap '[ -n "${VESK_XVFB_PID:-}" ] && kill "$VESK_XVFB_PID" 2>/dev/null; true' EXIT
ensure_display
ensure_wine_prefix
# Cases that share the screen run one at a time; the others run beside each other.
ctest --preset win32 -j "$jobs"

echo "== static checks"
bash scripts/lint.sh

echo "== reproducible build"
bash tests/release/check-reproducible.sh

echo "== release archive"
bash tests/release/check-release-archive.sh

echo "== signed release"
bash tests/release/check-signing.sh
