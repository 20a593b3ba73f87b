#!/usr/bin/env bash
# Builds the release program from the committed tree in a fresh build folder and writes
# dist/VeskPortMapper.exe, dist/BUILDINFO (the commit, the exe's sum and size, the versions of
# the Debian packages and the paths of the tools that decide the bytes), the archive
# dist/VeskPortMapper-<version>.zip (the exe, its sum, BUILDINFO and the guide as one page:
# scripts/archive.sh) and dist/SHA256SUMS (the exe and the archive). The same commit built with
# the same package versions always gives the same bytes, archive included. A work tree with
# changes (modified tracked files, or untracked files that are not ignored) is refused: such an
# exe could not be rebuilt from its commit. Compiler flags and search paths in the environment
# (CXXFLAGS and the like) are left out of the build, each one named.
#
# Given a code-signing certificate it signs the exe (Authenticode, SHA-256) with osslsigncode:
#   VESK_SIGN_PFX            path of the PKCS#12 file with the certificate and its key
#   VESK_SIGN_PASSWORD_FILE  path of a file holding the PKCS#12 password (first line)
#   VESK_SIGN_TIMESTAMP_URL  optional: an RFC 3161 time-stamp server, so that the signature
#                            stays valid after the certificate expires
# and then also writes dist/VeskPortMapper.exe.sig, the detached signature. The archive holds
# the signed exe. SHA256SUMS then names the signed exe, the signature, the unsigned build
# (VeskPortMapper.unsigned.exe), which is what anyone who rebuilds the commit gets, and the
# archive. The password is only ever read by osslsigncode from its file; it is on no command
# line and in no output.
#
# Before it ends it runs scripts/verify-release.sh on the archive against the build it made:
# the archive is rebuilt and compared byte for byte, and a signature comes off and goes back on.
set -euo pipefail

# The signing settings, with paths taken relative to where the command was started.
pfx=${VESK_SIGN_PFX:-}
password_file=${VESK_SIGN_PASSWORD_FILE:-}
timestamp_url=${VESK_SIGN_TIMESTAMP_URL:-}
sign=no
if [ -n "$pfx" ] || [ -n "$password_file" ]; then
  if [ -z "$pfx" ] || [ -z "$password_file" ]; then
    echo "release: signing needs both VESK_SIGN_PFX and VESK_SIGN_PASSWORD_FILE" >&2
    exit 2
  fi
  for f in "$pfx" "$password_file"; do
    if [ ! -r "$f" ] || [ ! -f "$f" ]; then
      echo "release: cannot read $f" >&2
      exit 2
    fi
  done
  pfx=$(realpath -- "$pfx")
  password_file=$(realpath -- "$password_file")
  sign=yes
elif [ -n "$timestamp_url" ]; then
  echo "release: VESK_SIGN_TIMESTAMP_URL is set, but no certificate (VESK_SIGN_PFX) to sign with" >&2
  exit 2
fi

cd "$(dirname "$0")/.."

bash scripts/setup.sh

if ! commit=$(git rev-parse --verify -q HEAD 2>/dev/null); then
  echo "release: not a git checkout with a commit: a release names the commit it was built from" >&2
  exit 2
fi
changes=$(git status --porcelain --untracked-files=normal)
if [ -n "$changes" ]; then
  echo "release: the work tree has changes that are not in commit $commit; commit or remove them:" >&2
  printf '%s\n' "$changes" | sed 's/^/  /' >&2
  exit 2
fi
# Where a date is needed it is the commit's, never the time of the build.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
source scripts/buildinfo.sh
source scripts/archive.sh
clear_build_environment release

rm -rf build/release
build_release_exe . build/release

version=$(release_version build/release)
if [ -z "$version" ]; then
  echo "release: no version in build/release/resources/version.h" >&2
  exit 1
fi
archive=VeskPortMapper-$version.zip
page=build/release/$archive_guide_name

mkdir -p dist
rm -f dist/VeskPortMapper.exe dist/VeskPortMapper.exe.sig dist/SHA256SUMS dist/BUILDINFO \
  dist/VeskPortMapper-*.zip
unsigned=build/release/VeskPortMapper.exe
write_guide_page . "$page"

echo "release: commit $commit"
if [ "$sign" = yes ]; then
  sign_args=(sign -pkcs12 "$pfx" -readpass "$password_file" -h sha256 -n VeskPortMapper)
  if [ -n "$timestamp_url" ]; then
    sign_args+=(-ts "$timestamp_url")
  else
    echo "release: no VESK_SIGN_TIMESTAMP_URL: the signature is valid only as long as the certificate"
  fi
  if ! osslsigncode "${sign_args[@]}" -in "$unsigned" -out dist/VeskPortMapper.exe \
    >build/release/sign.log 2>&1; then
    cat build/release/sign.log >&2
    rm -f dist/VeskPortMapper.exe
    echo "release: signing failed" >&2
    exit 1
  fi
  osslsigncode extract-signature -in dist/VeskPortMapper.exe -out dist/VeskPortMapper.exe.sig \
    >build/release/extract.log 2>&1
  signature=(dist/VeskPortMapper.exe.sig)
else
  cp "$unsigned" dist/
  signature=()
fi

write_buildinfo dist/BUILDINFO "$commit" dist/VeskPortMapper.exe "$unsigned" "$sign" build/release
write_release_archive "dist/$archive" dist/VeskPortMapper.exe dist/BUILDINFO "$page" "$SOURCE_DATE_EPOCH"
(
  cd dist
  sha256sum VeskPortMapper.exe
  if [ "$sign" = yes ]; then
    sha256sum VeskPortMapper.exe.sig
    echo "$(sha256sum <"../$unsigned" | cut -d' ' -f1)  VeskPortMapper.unsigned.exe"
  fi
  sha256sum "$archive"
) > dist/SHA256SUMS

# The check anyone can run, here against the build just made: the archive rebuilds, and a
# signed exe in it is this build plus the signature, which comes off and goes back on.
VESK_VERIFY_REBUILT=$unsigned bash scripts/verify-release.sh "dist/$archive" "${signature[@]}"

size() { echo "$1, $(stat -c %s "$1") bytes"; }
if [ "$sign" = yes ]; then
  echo "release: signed $(size dist/VeskPortMapper.exe); $(size dist/VeskPortMapper.exe.sig);" \
    "unsigned build $(stat -c %s "$unsigned") bytes; $(size "dist/$archive"); dist/BUILDINFO"
else
  echo "release: not signed (no VESK_SIGN_PFX and VESK_SIGN_PASSWORD_FILE given)"
  echo "release: $(size dist/VeskPortMapper.exe); $(size "dist/$archive"); dist/BUILDINFO"
fi
cat dist/SHA256SUMS
