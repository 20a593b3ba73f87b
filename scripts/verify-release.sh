#!/usr/bin/env bash
# Shows that a signed VeskPortMapper.exe is exactly the build of the checked-out commit plus an
# Authenticode signature, and that a release archive is exactly what the release command makes
# of that commit. It rebuilds the program from a fresh clone of HEAD, then checks that
#   1. the signature (the given .sig, else the one in the exe) attached to the rebuilt exe gives
#      the given exe byte for byte,
#   2. the given exe with its signature removed is the rebuilt exe byte for byte,
#   3. the digest inside the signature is the given exe's own digest (the signature was made
#      over these bytes, not carried over from another file).
# Whether the certificate is trusted is Windows' decision, not this script's.
# Given the archive VeskPortMapper-<version>.zip instead of the exe, it checks the exe inside:
# the three checks above when it is signed, or that it is the rebuilt exe when it is not. Then
# it makes the archive again from that exe (rebuilt, plus the signature), the archive's
# BUILDINFO and the guide page rendered from the commit, and compares it byte for byte.
# With the release's BUILDINFO (given with --buildinfo, lying next to the exe, or in the
# archive) it also names every build package whose version on this machine differs from the
# one that built the release, and every tool found at another path: the usual reasons why a
# rebuild differs. A matching rebuild needs no BUILDINFO.
#
# Usage: scripts/verify-release.sh SIGNED_EXE|ARCHIVE.zip [SIG] [--buildinfo BUILDINFO]
# Exit code 0 when all checks hold, 1 on any difference, 2 on wrong arguments.
# VESK_VERIFY_REBUILT=PATH skips the rebuild and compares with PATH, an exe you have already
# built from this commit (the release command uses it right after its own build).
set -euo pipefail

files=()
buildinfo=""
while [ $# -gt 0 ]; do
  case "$1" in
    --buildinfo)
      [ $# -ge 2 ] || set -- "$1" ""
      buildinfo=$2
      [ -n "$buildinfo" ] || { echo "verify-release: --buildinfo needs a file" >&2; exit 2; }
      shift 2
      ;;
    *)
      files+=("$1")
      shift
      ;;
  esac
done
if [ ${#files[@]} -lt 1 ] || [ ${#files[@]} -gt 2 ]; then
  echo "usage: $0 SIGNED_EXE|ARCHIVE.zip [SIG] [--buildinfo BUILDINFO]" >&2
  exit 2
fi
for f in "${files[@]}" ${buildinfo:+"$buildinfo"}; do
  if [ ! -f "$f" ]; then
    echo "verify-release: no such file: $f" >&2
    exit 2
  fi
done
set -- "${files[@]}"
shown=$1
given=$(realpath -- "$1")
archive=""
case "$given" in
  *.zip | *.ZIP) archive=$given ;;
esac
sig_arg=""
[ $# -eq 2 ] && sig_arg=$(realpath -- "$2")
if [ -n "$buildinfo" ]; then
  buildinfo=$(realpath -- "$buildinfo")
elif [ -z "$archive" ] && [ -f "$(dirname "$given")/BUILDINFO" ]; then
  buildinfo=$(dirname "$given")/BUILDINFO
fi
rebuilt=""
if [ -n "${VESK_VERIFY_REBUILT:-}" ]; then
  rebuilt=$(realpath -- "$VESK_VERIFY_REBUILT")
fi

cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/setup.sh
source scripts/buildinfo.sh
source scripts/archive.sh

work=$(mktemp -d "${TMPDIR:-/tmp}/vesk-verify.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The archive's files; the exe in it is the one checked.
if [ -n "$archive" ]; then
  mkdir "$work/archive"
  if ! python3 scripts/release_zip.py extract "$archive" "$work/archive" 2>"$work/unzip.log"; then
    sed 's/^/  /' "$work/unzip.log"
    echo "verify-release: FAILED: $1 is not a release archive that can be read"
    exit 1
  fi
  given=$work/archive/VeskPortMapper.exe
  if [ ! -f "$given" ]; then
    echo "verify-release: FAILED: $1 holds no VeskPortMapper.exe"
    exit 1
  fi
  if [ -z "$buildinfo" ] && [ -f "$work/archive/BUILDINFO" ]; then
    buildinfo=$work/archive/BUILDINFO
  fi
fi

commit=$(git rev-parse HEAD)
echo "verify-release: commit $commit"
if [ -z "$rebuilt" ]; then
  if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "verify-release: note: uncommitted changes are not part of the rebuild"
  fi
  # The same build as scripts/release.sh, from the commit alone.
  clear_build_environment verify-release
  clone_at_commit "$root" "$work/src" "$commit"
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct "$commit") build_release_exe "$work/src" \
    "$work/src/build/release" >/dev/null
  rebuilt=$work/src/build/release/VeskPortMapper.exe
elif [ ! -f "$rebuilt" ]; then
  echo "verify-release: no such file: $rebuilt" >&2
  exit 2
fi

# One line per file: SHA-256, size, what it is.
describe() { printf '  %s  %8s bytes  %s\n' "$(sha256sum <"$1" | cut -d' ' -f1)" "$(stat -c %s "$1")" "$2"; }
describe "$rebuilt" "rebuilt exe"
if [ -n "$archive" ]; then
  describe "$archive" "given archive ($1)"
  describe "$given" "given exe (VeskPortMapper.exe in the archive)"
else
  describe "$given" "given exe ($1)"
fi

failed=0
# Ends with the verdict on the given file: FAILED, saying what it is not ($1) and pointing at
# differing build packages and tools, the likely reasons; or OK, saying what it is ($2).
verdict() {
  if [ "$failed" -ne 0 ]; then
    echo "verify-release: FAILED: $shown $1"
    if [ -n "${differences:-}" ]; then
      echo "verify-release: the build packages above differ from the release's; with the versions"
      echo "verify-release: BUILDINFO names (docs/release.md) the rebuild may match"
    fi
    if [ -n "${tool_differences:-}" ]; then
      echo "verify-release: the tools above are not the ones that built the release"
    fi
    exit 1
  fi
  echo "verify-release: OK: $shown $2"
  exit 0
}
# Prints "same" or "DIFFERS" before the check's text; on a difference also where it starts.
report() {
  local a=$1 b=$2 text=$3
  if [ -f "$a" ] && cmp -s "$a" "$b"; then
    echo "  same     $text"
  else
    echo "  DIFFERS  $text"
    if [ -f "$a" ]; then
      local at
      at=$(LC_ALL=C cmp "$a" "$b" 2>/dev/null | sed -n 's/.* differ: byte \([0-9]*\).*/\1/p' || true)
      echo "           (${at:+first difference at byte $at, }sizes $(stat -c %s "$a") and $(stat -c %s "$b"))"
    fi
    failed=1
  fi
}

# What built the release, next to what builds here.
if [ -n "$buildinfo" ]; then
  if [ "$buildinfo" = "$work/archive/BUILDINFO" ]; then
    echo "  BUILDINFO: the archive's"
  else
    echo "  BUILDINFO: $buildinfo"
  fi
  recorded_commit=$(buildinfo_value "$buildinfo" commit)
  if [ "$recorded_commit" != "$commit" ]; then
    echo "  note: BUILDINFO names commit ${recorded_commit:-(none)}, not the one rebuilt here"
  fi
  if differences=$(buildinfo_differences "$buildinfo"); then
    echo "  build packages: the same versions as in BUILDINFO"
  else
    echo "  build packages whose version here differs from BUILDINFO:"
    echo "$differences"
  fi
  if tool_differences=$(buildinfo_tool_differences "$buildinfo" "$(dirname "$rebuilt")"); then
    echo "  build tools: the same as in BUILDINFO"
  else
    echo "  build tools that are others here than in BUILDINFO:"
    echo "$tool_differences"
  fi
fi

# Checks an archive: the exe $1 that should be in it (the rebuilt exe, or the rebuilt exe with
# the signature attached) made into an archive again with the archive's BUILDINFO and the page
# rendered from the commit, compared with the given archive. Also the sums in its BUILDINFO.
check_archive() {
  local exe=$1 archive_buildinfo=$work/archive/BUILDINFO
  [ -f "$archive_buildinfo" ] || archive_buildinfo=/dev/null
  if [ "$(buildinfo_value "$archive_buildinfo" exe-sha256)" = "$(sha256sum <"$given" | cut -d' ' -f1)" ] &&
    [ "$(buildinfo_value "$archive_buildinfo" build-sha256)" = "$(sha256sum <"$rebuilt" | cut -d' ' -f1)" ]; then
    echo "  same     sums in the archive's BUILDINFO = given exe, rebuilt exe"
  else
    echo "  DIFFERS  sums in the archive's BUILDINFO = given exe, rebuilt exe"
    failed=1
  fi
  mkdir "$work/page-source"
  git -C "$root" archive "$commit" docs | tar -x -C "$work/page-source"
  write_guide_page "$work/page-source" "$work/page.html"
  write_release_archive "$work/rebuilt.zip" "$exe" "$archive_buildinfo" "$work/page.html" \
    "$(git -C "$root" log -1 --format=%ct "$commit")"
  describe "$work/rebuilt.zip" "rebuilt archive"
  report "$work/rebuilt.zip" "$archive" "rebuilt archive = given archive"
  if ! cmp -s "$work/rebuilt.zip" "$archive"; then
    python3 scripts/release_zip.py differences "$work/rebuilt.zip" "$archive" 2>&1 |
      sed 's/^/           /' || true
  fi
}

if [ -n "$sig_arg" ]; then
  sig=$sig_arg
  describe "$sig" "signature ($2)"
elif osslsigncode extract-signature -in "$given" -out "$work/given.sig" >"$work/extract.log" 2>&1; then
  sig=$work/given.sig
  describe "$sig" "signature taken from the given exe"
elif [ -n "$archive" ]; then
  # An unsigned release: its exe is the rebuilt exe itself.
  echo "  unsigned the exe in the archive carries no signature"
  report "$given" "$rebuilt" "given exe = rebuilt exe"
  check_archive "$rebuilt"
  verdict "is not the release of commit $commit" \
    "holds the unsigned build of commit $commit and is rebuilt byte for byte"
else
  echo "  NONE     the given exe carries no signature that can be taken off"
  failed=1
  verdict "is not the build of commit $commit plus a signature"
fi

# attach-signature also checks the certificate against this machine's CA list and returns
# non-zero for a certificate it does not know, after writing the file: the bytes decide here.
LC_ALL=C osslsigncode attach-signature -sigin "$sig" -in "$rebuilt" -out "$work/attached.exe" \
  >"$work/attach.log" 2>&1 || true
report "$work/attached.exe" "$given" "rebuilt exe + signature = given exe"

osslsigncode remove-signature -in "$given" -out "$work/removed.exe" >"$work/remove.log" 2>&1 || true
report "$work/removed.exe" "$rebuilt" "given exe - signature = rebuilt exe"

# osslsigncode verify prints, for each signature, the digest it carries ("Current") and the
# one it computes from the file ("Calculated"); the chain verdict is left to Windows.
LC_ALL=C osslsigncode verify -in "$given" >"$work/verify.log" 2>&1 || true
sed -n 's/^Current message digest *: *\([0-9A-F]*\).*/\1/p' "$work/verify.log" >"$work/carried"
sed -n 's/^Calculated message digest *: *\([0-9A-F]*\).*/\1/p' "$work/verify.log" >"$work/computed"
if [ -s "$work/carried" ] && cmp -s "$work/carried" "$work/computed"; then
  echo "  same     digest in the signature = digest of the given exe"
else
  echo "  DIFFERS  digest in the signature = digest of the given exe"
  failed=1
fi
signer=$(sed -n 's/^[[:space:]]*Subject: *//p' "$work/verify.log" | head -1)
echo "  signed by: ${signer:-(not read)}"

if [ -n "$archive" ]; then
  # The rebuilt exe with the signature attached: when it is the given exe, the archive made
  # from it must be the given archive.
  if [ -f "$work/attached.exe" ]; then
    check_archive "$work/attached.exe"
  else
    echo "  DIFFERS  rebuilt archive = given archive (no signed exe to make it from)"
    failed=1
  fi
  verdict "is not the release of commit $commit" \
    "holds the build of commit $commit plus a signature and is rebuilt byte for byte"
fi
verdict "is not the build of commit $commit plus this signature" \
  "is the build of commit $commit plus a signature"
