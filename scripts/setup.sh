#!/usr/bin/env bash
# Installs what building and testing need from Debian's packages. Idempotent, and quick
# when everything is already there.
set -euo pipefail

missing=()
have() { command -v "$1" >/dev/null 2>&1; }
# Only "installed" counts: dpkg also knows packages as "not-installed" or "config-files".
installed() { [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]; }
have cmake || missing+=(cmake)
# cmake only recommends make, and recommends are not installed here.
have make || missing+=(make)
have git || missing+=(git)
# osslsigncode verify stops before printing the digests when the system's CA list is missing.
[ -s /etc/ssl/certs/ca-certificates.crt ] || missing+=(ca-certificates)
have g++ || missing+=(g++)
have i686-w64-mingw32-g++-posix || missing+=(g++-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686)
have Xvfb || missing+=(xvfb)
have xauth || missing+=(xauth)
have xdpyinfo || missing+=(x11-utils)
have python3 || missing+=(python3)
[ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
have clang-format || missing+=(clang-format)
have clang-tidy || missing+=(clang-tidy)
have cppcheck || missing+=(cppcheck)
installed locales || missing+=(locales)
# Wine runs the 32-bit program: wine plus wine32 from the i386 architecture.
installed wine32:i386 || missing+=(wine wine32:i386)
# A CJK font, so Chinese texts render in screenshots.
[ -n "$(ls /usr/share/fonts/truetype/wqy 2>/dev/null)" ] || missing+=(fonts-wqy-microhei)
# A Chinese font without Latin glyphs, as ghostscript and ImageMagick bring it: the tests
# show that the program's fonts do not fall to it.
installed fonts-droid-fallback || missing+=(fonts-droid-fallback)
# Signing releases: openssl makes the tests' throwaway certificates (osslsigncode below).
have openssl || missing+=(openssl)
# The release archive's guide page: pandoc renders it; the tests open it in headless Chromium.
have pandoc || missing+=(pandoc)
have chromium || missing+=(chromium)

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# osslsigncode 2.9 or later: older ones (bookworm has 2.5) write a detached signature that
# 2.9 cannot attach, so a signature made on one machine could not be checked on another.
# On Debian 12 it comes from bookworm-backports, whose source is added here when missing.
osslsigncode_new_enough() {
  local v
  v=$(LC_ALL=C osslsigncode --version 2>/dev/null | awk 'NR == 1 { sub(/,$/, "", $2); print $2 }')
  [ -n "$v" ] && dpkg --compare-versions "$v" ge 2.9
}
if ! osslsigncode_new_enough; then
  package=osslsigncode
  # shellcheck source=/dev/null
  if [ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" = bookworm ]; then
    if ! grep -qs '^[^#]*bookworm-backports' /etc/apt/sources.list \
      /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; then
      echo "setup: adding Debian's bookworm-backports archive to the package sources"
      cat >/etc/apt/sources.list.d/bookworm-backports.sources <<'SOURCES'
Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm-backports
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    fi
    # Only this package from backports; the libraries it uses stay bookworm's.
    package=osslsigncode/bookworm-backports
  fi
  echo "setup: installing $package"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "$package" >/dev/null
  if ! osslsigncode_new_enough; then
    echo "setup: osslsigncode 2.9 or later is needed; the one installed is older" >&2
    exit 1
  fi
fi

# Wine takes the ANSI code page from the locale: zh_CN.UTF-8 gives 936, the program's own.
# The tests also run it where the code page is another: en_US.UTF-8 (1252), ja_JP.UTF-8
# (932), ru_RU.UTF-8 (1251) and hi_IN.UTF-8, a locale without an ANSI code page of its own,
# for which Wine takes UTF-8 (65001), as Windows does with its UTF-8 option. locale-gen
# builds every locale that locale.gen names, so it runs once, and only when one is missing.
locales_wanted=(zh_CN en_US ja_JP ru_RU hi_IN)
locales_missing=()
for name in "${locales_wanted[@]}"; do
  locale -a 2>/dev/null | grep -qix "$name.utf8" || locales_missing+=("$name.UTF-8")
done
if [ ${#locales_missing[@]} -gt 0 ]; then
  echo "setup: generating the locales ${locales_missing[*]}"
  for name in "${locales_wanted[@]}"; do
    sed -i "s/^# *$name.UTF-8 UTF-8/$name.UTF-8 UTF-8/" /etc/locale.gen
    grep -q "^$name.UTF-8 UTF-8" /etc/locale.gen || echo "$name.UTF-8 UTF-8" >>/etc/locale.gen
  done
  locale-gen >/dev/null
fi
