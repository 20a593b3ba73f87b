#!/usr/bin/env bash
# Checks signed releases of the committed HEAD with throwaway certificates made here by openssl
# (in a temporary folder, deleted at the end): the release command refuses half-given signing
# settings and a work tree with changes, signs a fresh build with a self-signed code-signing
# certificate and writes the signature, the sums, BUILDINFO and the archive (holding the signed
# exe) without the password anywhere; osslsigncode accepts the signature against that
# certificate only; scripts/verify-release.sh accepts the signed archive and its .sig after
# rebuilding the commit, accepts the signed exe, rejects a changed byte in the code, an exe
# signed over another build, a .sig of another exe, a signature carried over from another exe,
# an unsigned exe and an archive holding another signing of the build, and names a build
# package whose version differs from the one in BUILDINFO. Builds three times: the release, the verification's rebuild, and a
# build with another version number. Exit code 1 on the first failed check.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/scripts/buildinfo.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/vesk-signing.XXXXXX")
trap 'rm -rf "$work"' EXIT
started=$SECONDS

fail() {
  echo "check-signing: FAILED: $*" >&2
  exit 1
}
sum() { sha256sum <"$1" | cut -d' ' -f1; }

# A self-signed certificate $1.pem with key $1.key, common name $2, extended key usage $3.
new_certificate() {
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.pem" -days 2 \
    -subj "/CN=$2" -addext "keyUsage=critical,digitalSignature" \
    -addext "extendedKeyUsage=critical,$3" -addext "basicConstraints=critical,CA:FALSE" \
    2>/dev/null
}

new_certificate "$work/signer" "VeskPortMapper test signer" codeSigning
new_certificate "$work/stranger" "Someone else" codeSigning
new_certificate "$work/tsa" "VeskPortMapper test time stamps" timeStamping
openssl rand -hex 16 >"$work/password"
password=$(cat "$work/password")
openssl pkcs12 -export -inkey "$work/signer.key" -in "$work/signer.pem" \
  -out "$work/signer.p12" -passout "file:$work/password"

commit=$(git -C "$repo" rev-parse HEAD)
clone_at_commit "$repo" "$work/tree" "$commit"
tree=$work/tree
echo "check-signing: commit $commit"

# Half-given signing settings are refused before anything is built.
echo "== release command: incomplete signing settings"
while IFS='|' read -r what pfx password_file url; do
  [ -n "$what" ] || continue
  if (cd "$tree" && VESK_SIGN_PFX=$pfx VESK_SIGN_PASSWORD_FILE=$password_file \
    VESK_SIGN_TIMESTAMP_URL=$url bash scripts/release.sh) >"$work/refused.log" 2>&1; then
    fail "release.sh accepted $what"
  fi
  grep -q '^release: ' "$work/refused.log" || fail "release.sh gave no reason for refusing $what"
  [ ! -e "$tree/build" ] || fail "release.sh started a build with $what"
  echo "  refused: $what: $(head -1 "$work/refused.log")"
done <<EOF
a certificate without password file|$work/signer.p12||
a password file without certificate||$work/password|
a certificate file that does not exist|$work/missing.p12|$work/password|
a time-stamp server without certificate|||http://timestamp.invalid/
EOF

# A tree with changes is refused and the changes are named, before anything is built.
echo "== release command: a work tree with changes"
echo "# changed" >>"$tree/README.md"
echo "stray" >"$tree/stray-file.txt"
if (cd "$tree" && bash scripts/release.sh) >"$work/dirty.log" 2>&1; then
  fail "release.sh built from a work tree with changes"
fi
grep -q 'README.md' "$work/dirty.log" || fail "release.sh did not name the changed README.md"
grep -q 'stray-file.txt' "$work/dirty.log" || fail "release.sh did not name the untracked stray-file.txt"
[ ! -e "$tree/build" ] || fail "release.sh started a build from a work tree with changes"
echo "  refused: $(head -1 "$work/dirty.log")"
git -C "$tree" checkout --quiet README.md
rm "$tree/stray-file.txt"

echo "== release command: signed release"
if ! (cd "$tree" && VESK_SIGN_PFX=$work/signer.p12 VESK_SIGN_PASSWORD_FILE=$work/password \
  bash scripts/release.sh) >"$work/release.log" 2>&1; then
  cat "$work/release.log" >&2
  fail "signed release"
fi
signed=$tree/dist/VeskPortMapper.exe
sig=$tree/dist/VeskPortMapper.exe.sig
unsigned=$tree/build/release/VeskPortMapper.exe
for f in "$signed" "$sig" "$tree/dist/SHA256SUMS"; do
  [ -s "$f" ] || fail "release.sh did not write $f"
done
if cmp -s "$signed" "$unsigned"; then fail "dist/VeskPortMapper.exe is the unsigned build"; fi
(cd "$tree/dist" && sha256sum --quiet -c --ignore-missing SHA256SUMS) ||
  fail "SHA256SUMS does not match dist/"
grep -qx "$(sum "$signed")  VeskPortMapper.exe" "$tree/dist/SHA256SUMS" ||
  fail "SHA256SUMS does not name the signed exe"
grep -qx "$(sum "$sig")  VeskPortMapper.exe.sig" "$tree/dist/SHA256SUMS" ||
  fail "SHA256SUMS does not name the signature"
grep -qx "$(sum "$unsigned")  VeskPortMapper.unsigned.exe" "$tree/dist/SHA256SUMS" ||
  fail "SHA256SUMS does not name the unsigned build"
buildinfo=$tree/dist/BUILDINFO
[ -s "$buildinfo" ] || fail "release.sh did not write dist/BUILDINFO"
grep -qx "commit $commit" "$buildinfo" || fail "BUILDINFO does not name commit $commit"
grep -qx "exe-sha256 $(sum "$signed")" "$buildinfo" || fail "BUILDINFO does not give the signed exe's sum"
grep -qx "exe-size $(stat -c %s "$signed")" "$buildinfo" || fail "BUILDINFO does not give the signed exe's size"
grep -qx "build-sha256 $(sum "$unsigned")" "$buildinfo" || fail "BUILDINFO does not give the unsigned build's sum"
for package in g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev cmake osslsigncode pandoc; do
  grep -qx "package $package $(dpkg-query -W -f='${Version}' "$package")" "$buildinfo" ||
    fail "BUILDINFO does not give the installed version of $package"
done
if grep -q '^package .* none$' "$buildinfo"; then fail "BUILDINFO lists a package that is not installed"; fi
# The tools that ran: cmake and pandoc as PATH finds them, the compilers as CMake found them.
for tool in "cmake $(command -v cmake)" "c++ $(command -v i686-w64-mingw32-g++-posix)" \
  "cc $(command -v i686-w64-mingw32-gcc-posix)" "rc $(command -v i686-w64-mingw32-windres)" \
  "pandoc $(command -v pandoc)"; do
  grep -qxF "tool $tool" "$buildinfo" || fail "BUILDINFO does not name the tool: $tool"
done
grep -qE '^tool python3 /.* \(Python [0-9.]+, zlib [0-9.]+\)$' "$buildinfo" ||
  fail "BUILDINFO does not name the python3 that wrote the archive"
archives=("$tree"/dist/VeskPortMapper-*.zip)
[ ${#archives[@]} = 1 ] && [ -s "${archives[0]}" ] || fail "release.sh did not write one archive"
archive=${archives[0]}
mkdir "$work/archive"
python3 "$tree/scripts/release_zip.py" extract "$archive" "$work/archive"
cmp -s "$work/archive/VeskPortMapper.exe" "$signed" || fail "the archive does not hold the signed exe"
cmp -s "$work/archive/BUILDINFO" "$buildinfo" || fail "the archive's BUILDINFO is not dist/BUILDINFO"
grep -qx "$(sum "$archive")  $(basename "$archive")" "$tree/dist/SHA256SUMS" ||
  fail "SHA256SUMS does not name the archive"
if grep -rqF -- "$password" "$tree" "$work/release.log" "$work/archive"; then
  fail "the password shows up in the tree, dist/, the archive or the release output"
fi
echo "  signed: $(stat -c %s "$signed") bytes, signature $(stat -c %s "$sig") bytes," \
  "unsigned $(stat -c %s "$unsigned") bytes, $(basename "$archive") $(stat -c %s "$archive") bytes" \
  "with the signed exe; no password in the output or files"

echo "== osslsigncode verify"
osslsigncode verify -in "$signed" -CAfile "$work/signer.pem" >"$work/verify.log" 2>&1 || {
  cat "$work/verify.log" >&2
  fail "osslsigncode does not accept the signature against the signing certificate"
}
echo "  accepted against the signing certificate"
if osslsigncode verify -in "$signed" -CAfile "$work/stranger.pem" >/dev/null 2>&1; then
  fail "osslsigncode accepts the signature against an unrelated certificate"
fi
echo "  refused against an unrelated certificate"

echo "== verify-release.sh: rebuilds the commit"
if ! (cd "$work" && bash "$tree/scripts/verify-release.sh" "$archive" "$sig") \
  >"$work/verify-release.log" 2>&1; then
  cat "$work/verify-release.log" >&2
  fail "verify-release.sh rejects the signed release"
fi
for check in "rebuilt exe + signature = given exe" "given exe - signature = rebuilt exe" \
  "digest in the signature = digest of the given exe" "rebuilt archive = given archive"; do
  grep -qxF "  same     $check" "$work/verify-release.log" || {
    cat "$work/verify-release.log" >&2
    fail "verify-release.sh did not check: $check"
  }
done
grep '^verify-release: OK' "$work/verify-release.log" | sed 's/^/  /'

# Files that are not "this build plus a signature".
echo "== files for the verification"
# Another build: the same tree with another version number.
clone_at_commit "$repo" "$work/other" "$commit"
sed -i -E 's/^(project\(VeskPortMapper VERSION )[0-9.]+/\19.8.7/' "$work/other/CMakeLists.txt"
grep -q '^project(VeskPortMapper VERSION 9.8.7 ' "$work/other/CMakeLists.txt" ||
  fail "could not change the version of the other build"
build_release_exe "$work/other" "$work/other/build" >/dev/null
other=$work/other/build/VeskPortMapper.exe
if cmp -s "$other" "$unsigned"; then fail "the build with another version is the same file"; fi
sign_with_signer() {
  osslsigncode sign -pkcs12 "$work/signer.p12" -readpass "$work/password" -h sha256 \
    -n VeskPortMapper "$@" >/dev/null 2>&1
}
sign_with_signer -in "$other" -out "$work/other-signed.exe"
osslsigncode extract-signature -in "$work/other-signed.exe" -out "$work/other.sig" >/dev/null
echo "  other build, version 9.8.7, signed: $(sum "$work/other-signed.exe")"

# One byte in the middle of the signed exe's code section, inverted.
read -r text_size text_offset < <(LC_ALL=C i686-w64-mingw32-objdump -h "$signed" |
  awk '$2 == ".text" { print $3, $6 }')
[ -n "${text_offset:-}" ] || fail "no .text section in the signed exe"
flip_at=$((0x$text_offset + 0x$text_size / 2))
python3 - "$signed" "$work/flipped.exe" "$flip_at" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[int(sys.argv[3])] ^= 0xFF
open(sys.argv[2], "wb").write(data)
PY
if cmp -s "$work/flipped.exe" "$signed"; then fail "the byte was not changed"; fi
echo "  byte $flip_at of .text (file offset 0x$text_offset, 0x$text_size bytes) inverted"

# The other build's signature put onto this build: attaching works, the digest does not fit.
osslsigncode attach-signature -sigin "$work/other.sig" -in "$unsigned" \
  -out "$work/carried-over.exe" >/dev/null 2>&1 || true
[ -s "$work/carried-over.exe" ] || fail "could not attach the other build's signature"

# This build signed with a time stamp from osslsigncode's built-in time-stamp authority (no
# server): the time stamp, too, comes off and goes back on byte for byte.
sign_with_signer -TSA-certs "$work/tsa.pem" -TSA-key "$work/tsa.key" \
  -in "$unsigned" -out "$work/stamped.exe"
osslsigncode extract-signature -in "$work/stamped.exe" -out "$work/stamped.sig" >/dev/null
LC_ALL=C osslsigncode verify -in "$work/stamped.exe" -CAfile "$work/signer.pem" \
  -TSA-CAfile "$work/tsa.pem" >"$work/stamped.log" 2>&1 || true
grep -q '^Timestamp Server Signature verification: ok' "$work/stamped.log" ||
  fail "the time-stamped signature does not verify"

# The signed archive with its exe swapped for another signing (time-stamped) of the same build.
python3 "$tree/scripts/release_zip.py" write "$work/restamped.zip" "$(git -C "$tree" log -1 --format=%ct)" \
  VeskPortMapper.exe="$work/stamped.exe" SHA256SUMS="$work/archive/SHA256SUMS" \
  BUILDINFO="$work/archive/BUILDINFO" \
  VeskPortMapper-guide.html="$work/archive/VeskPortMapper-guide.html"

echo "== verify-release.sh: verdicts (against the release's own build)"
# what | exe | sig | expected exit code | the line that must read DIFFERS or NONE
while IFS='|' read -r what exe sig_file expected failing; do
  [ -n "$what" ] || continue
  args=("$exe")
  [ -z "$sig_file" ] || args+=("$sig_file")
  rc=0
  VESK_VERIFY_REBUILT=$unsigned bash "$tree/scripts/verify-release.sh" "${args[@]}" \
    >"$work/verdict.log" 2>&1 || rc=$?
  if [ "$rc" != "$expected" ]; then
    cat "$work/verdict.log" >&2
    fail "$what: exit code $rc, expected $expected"
  fi
  if [ "$expected" = 0 ]; then
    grep -q '^verify-release: OK' "$work/verdict.log" || fail "$what: no OK verdict"
    if grep -qE '^  (DIFFERS|NONE) ' "$work/verdict.log"; then fail "$what: OK with a difference"; fi
  else
    grep -q '^verify-release: FAILED' "$work/verdict.log" || fail "$what: no FAILED verdict"
    grep -qE "^  (DIFFERS|NONE) +$failing" "$work/verdict.log" ||
      fail "$what: the check \"$failing\" did not fail"
  fi
  echo "  exit $rc: $what"
done <<EOF
the signed release, signature taken from it|$signed||0|
the signed release with a time stamp, and its .sig|$work/stamped.exe|$work/stamped.sig|0|
one byte of the code changed|$work/flipped.exe||1|given exe - signature = rebuilt exe
another build, signed|$work/other-signed.exe||1|given exe - signature = rebuilt exe
the signed release with the other build's .sig|$signed|$work/other.sig|1|rebuilt exe \+ signature = given exe
this build with the other build's signature|$work/carried-over.exe||1|digest in the signature
the unsigned build|$unsigned||1|the given exe carries no signature
the signed archive, signature taken from its exe|$archive||0|
the signed archive with the other build's .sig|$archive|$work/other.sig|1|rebuilt exe \+ signature = given exe
the signed archive holding another signing of the build|$work/restamped.zip||1|rebuilt archive = given archive
EOF

# A BUILDINFO whose cmake version is not the one here: the verification names the package,
# both when the bytes match (lying next to the exe) and when they do not (given by option).
echo "== verify-release.sh: BUILDINFO from another machine"
mkdir "$work/elsewhere"
cp "$signed" "$work/elsewhere/VeskPortMapper.exe"
cmake_here=$(dpkg-query -W -f='${Version}' cmake)
sed "s/^package cmake .*/package cmake 0.0.1-elsewhere/" "$buildinfo" >"$work/elsewhere/BUILDINFO"
cmp -s "$buildinfo" "$work/elsewhere/BUILDINFO" && fail "could not edit the BUILDINFO copy"
verify_against() {
  local rc=0
  VESK_VERIFY_REBUILT=$unsigned bash "$tree/scripts/verify-release.sh" "$@" \
    >"$work/buildinfo.log" 2>&1 || rc=$?
  echo "$rc"
}
expect_named() {
  grep -qxF "    cmake: 0.0.1-elsewhere in BUILDINFO, $cmake_here here" "$work/buildinfo.log" || {
    cat "$work/buildinfo.log" >&2
    fail "$1: cmake's differing version is not named"
  }
  if grep -qE '^    (g\+\+-mingw|binutils|mingw-w64-i686-dev|osslsigncode)' "$work/buildinfo.log"; then
    fail "$1: a package with the same version is named"
  fi
}
[ "$(verify_against "$work/elsewhere/VeskPortMapper.exe")" = 0 ] ||
  fail "the matching exe with another machine's BUILDINFO is rejected"
expect_named "matching exe"
echo "  exit 0: the signed release; cmake named"
[ "$(verify_against "$work/flipped.exe" --buildinfo "$work/elsewhere/BUILDINFO")" = 1 ] ||
  fail "the changed exe is accepted"
expect_named "changed exe"
grep -q '^verify-release: the build packages above differ' "$work/buildinfo.log" ||
  fail "the FAILED verdict does not point at the differing packages"
echo "  exit 1: one byte of the code changed; cmake named next to the verdict"
[ "$(verify_against "$signed")" = 0 ] || fail "the signed release with its own BUILDINFO is rejected"
grep -qx '  build packages: the same versions as in BUILDINFO' "$work/buildinfo.log" ||
  fail "the release's own BUILDINFO is not read as matching"
echo "  exit 0: the signed release with its own BUILDINFO; no package named"

echo "check-signing: all passed in $((SECONDS - started)) s"
