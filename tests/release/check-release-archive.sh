#!/usr/bin/env bash
# Checks the release archive of the committed HEAD. Makes two unsigned releases with
# scripts/release.sh, from fresh clones in folders of different names and path lengths, one
# after the other, in different time zones and with different umasks, the second with compiler
# flags in the environment (CFLAGS, CXXFLAGS, LDFLAGS, RCFLAGS) that a release leaves out. Then:
#   - both give the same exe and the same archive, byte for byte;
#   - the archive's entries and contents (tests/release/archive_test.py), and sha256sum -c of
#     its SHA256SUMS after unpacking;
#   - scripts/verify-release.sh accepts the archive against the other release's build, and
#     rejects archives that are not the release: a changed page, other times, another exe, a
#     BUILDINFO with other sums, a file more;
#   - the unpacked guide page in headless Chromium with no network
#     (tests/release/guide_page_test.py), with a screenshot of its top saved to
#     build/guide-page/top.png; and the same check fails on pages broken on purpose.
# Builds twice; exit code 1 on the first failed check.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/scripts/buildinfo.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/vesk-archive.XXXXXX")
trap 'rm -rf "$work"' EXIT
started=$SECONDS

fail() {
  echo "check-release-archive: FAILED: $*" >&2
  exit 1
}
sum() { sha256sum <"$1" | cut -d' ' -f1; }

commit=$(git -C "$repo" rev-parse HEAD)
epoch=$(git -C "$repo" log -1 --format=%ct)
echo "check-release-archive: commit $commit"

# Clones HEAD into $1 and makes a release there with time zone $2 and umask $3; further
# arguments are NAME=VALUE settings for the release's environment.
release_in() {
  local dir=$1 zone=$2 mask=$3
  shift 3
  clone_at_commit "$repo" "$dir" "$commit"
  if ! (cd "$dir" && umask "$mask" && env TZ="$zone" "$@" bash scripts/release.sh) \
    >"$dir.log" 2>&1; then
    cat "$dir.log" >&2
    fail "release in $dir"
  fi
}

flags=(CFLAGS=-O0 "CXXFLAGS=-fno-inline -fno-omit-frame-pointer" LDFLAGS=-Wl,--no-gc-sections
  RCFLAGS=-DVESK_UNUSED=1)
echo "== two releases"
release_in "$work/a" UTC 022
release_in "$work/second-release-in-a-longer-folder/b" Asia/Shanghai 077 "${flags[@]}"
a=$work/a
b=$work/second-release-in-a-longer-folder/b
for name in CFLAGS CXXFLAGS LDFLAGS RCFLAGS; do
  grep -q "^release: $name is set in the environment; the build leaves it out" "$b.log" ||
    fail "the release with $name set does not say that it leaves it out"
done
archive_name=$(cd "$a/dist" && ls VeskPortMapper-*.zip)
echo "  $(sum "$a/dist/VeskPortMapper.exe")  exe, first release"
echo "  $(sum "$b/dist/VeskPortMapper.exe")  exe, second release (with ${flags[*]})"
cmp -s "$a/dist/VeskPortMapper.exe" "$b/dist/VeskPortMapper.exe" ||
  fail "the release with compiler flags in the environment gives another exe"
echo "  $(sum "$a/dist/$archive_name")  $archive_name, first release"
echo "  $(sum "$b/dist/$archive_name")  $archive_name, second release"
cmp -s "$a/dist/$archive_name" "$b/dist/$archive_name" ||
  fail "the two releases give different archives"
cmp -s "$a/dist/SHA256SUMS" "$b/dist/SHA256SUMS" || fail "the two releases give different SHA256SUMS"
echo "  the same exe, archive and SHA256SUMS"

echo "== the archive"
python3 "$repo/tests/release/archive_test.py" "$a/dist" "$epoch" | sed 's/^/  /' ||
  fail "the archive's entries or contents"
mkdir "$work/unpacked"
python3 "$repo/scripts/release_zip.py" extract "$a/dist/$archive_name" "$work/unpacked"
(cd "$work/unpacked" && sha256sum -c SHA256SUMS) | sed 's/^/  sha256sum -c: /' ||
  fail "the unpacked SHA256SUMS does not match the unpacked exe"

echo "== verify-release.sh on archives (against the other release's build)"
# Archives that are not the release, made from the unpacked files.
mkdir "$work/bad"
u=$work/unpacked
make_archive() {
  local out=$1 time=$2
  shift 2
  python3 "$repo/scripts/release_zip.py" write "$work/bad/$out" "$time" "$@"
}
entries=("VeskPortMapper.exe=$u/VeskPortMapper.exe" "SHA256SUMS=$u/SHA256SUMS"
  "BUILDINFO=$u/BUILDINFO" "VeskPortMapper-guide.html=$u/VeskPortMapper-guide.html")
sed 's/以管理员身份运行/以管理员的身份运行/' "$u/VeskPortMapper-guide.html" >"$work/changed-page.html"
cmp -s "$work/changed-page.html" "$u/VeskPortMapper-guide.html" && fail "could not change the page"
make_archive changed-page.zip "$epoch" "${entries[@]:0:3}" "VeskPortMapper-guide.html=$work/changed-page.html"
make_archive other-time.zip "$((epoch + 3600))" "${entries[@]}"
python3 - "$u/VeskPortMapper.exe" "$work/flipped.exe" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[len(data) // 2] ^= 0xFF
open(sys.argv[2], "wb").write(data)
PY
make_archive other-exe.zip "$epoch" "VeskPortMapper.exe=$work/flipped.exe" "${entries[@]:1}"
sed 's/^build-sha256 .*/build-sha256 0000000000000000000000000000000000000000000000000000000000000000/' \
  "$u/BUILDINFO" >"$work/other-buildinfo"
make_archive other-buildinfo.zip "$epoch" "${entries[@]:0:2}" "BUILDINFO=$work/other-buildinfo" \
  "${entries[@]:3}"
echo "one file more" >"$work/extra.txt"
make_archive file-more.zip "$epoch" "${entries[@]}" "extra.txt=$work/extra.txt"

# what | archive | expected exit code | the line that must read DIFFERS | a line of the details
while IFS='|' read -r what archive expected failing detail; do
  [ -n "$what" ] || continue
  rc=0
  VESK_VERIFY_REBUILT=$b/build/release/VeskPortMapper.exe \
    bash "$a/scripts/verify-release.sh" "$archive" >"$work/verdict.log" 2>&1 || rc=$?
  if [ "$rc" != "$expected" ]; then
    cat "$work/verdict.log" >&2
    fail "$what: exit code $rc, expected $expected"
  fi
  if [ "$expected" = 0 ]; then
    grep -q '^verify-release: OK' "$work/verdict.log" || fail "$what: no OK verdict"
    grep -q '^  same     rebuilt archive = given archive' "$work/verdict.log" ||
      fail "$what: the archive was not compared"
    if grep -qE '^  DIFFERS ' "$work/verdict.log"; then fail "$what: OK with a difference"; fi
  else
    grep -q '^verify-release: FAILED' "$work/verdict.log" || fail "$what: no FAILED verdict"
    grep -qE "^  DIFFERS  $failing" "$work/verdict.log" || {
      cat "$work/verdict.log" >&2
      fail "$what: the check \"$failing\" did not fail"
    }
    [ -z "$detail" ] || grep -qF "$detail" "$work/verdict.log" || {
      cat "$work/verdict.log" >&2
      fail "$what: \"$detail\" is not named"
    }
  fi
  echo "  exit $rc: $what"
done <<EOF
the first release's archive|$a/dist/$archive_name|0||
a word of the page changed|$work/bad/changed-page.zip|1|rebuilt archive = given archive|VeskPortMapper-guide.html: contents differ
dated an hour later|$work/bad/other-time.zip|1|rebuilt archive = given archive|the entries' times differ
one byte of the exe changed|$work/bad/other-exe.zip|1|given exe = rebuilt exe|
BUILDINFO with another build sum|$work/bad/other-buildinfo.zip|1|sums in the archive's BUILDINFO|
a file more|$work/bad/file-more.zip|1|rebuilt archive = given archive|extra.txt: only in the second
EOF

echo "== the guide page"
mkdir -p "$repo/build/guide-page"
screenshot=$repo/build/guide-page/top.png
rm -f "$screenshot"
python3 "$repo/tests/release/guide_page_test.py" "$u/VeskPortMapper-guide.html" "$a" "$screenshot" |
  sed 's/^/  /' || fail "the guide page"
[ -s "$screenshot" ] || fail "no screenshot"
echo "  screenshot of the page's top: $screenshot"

echo "== the page check on pages broken on purpose"
# what | the FAILED line expected
while IFS='|' read -r what expected; do
  [ -n "$what" ] || continue
  python3 - "$u/VeskPortMapper-guide.html" "$work/broken.html" "$what" <<'PY'
import sys
page = open(sys.argv[1], encoding="utf-8").read()
what = sys.argv[3]
if what == "a picture from the web":
    page = page.replace('<h1 id="下载与校验">',
                        '<img src="http://guide-page-test.invalid/x.png" alt="web"><h1 id="下载与校验">')
elif what == "a picture's data damaged":
    at = page.index("base64,") + 2000
    page = page[:at] + "AAAA" * 50 + page[at + 200:]
elif what == "the heading 界面乱码 without its id":
    page = page.replace('id="界面乱码"', 'id="乱码"')
elif what == "a script":
    page = page.replace("</body>", "<script>document.title = 'x';</script></body>")
else:
    sys.exit("unknown case " + what)
open(sys.argv[2], "w", encoding="utf-8").write(page)
PY
  rc=0
  python3 "$repo/tests/release/guide_page_test.py" "$work/broken.html" "$a" "$work/broken.png" \
    >"$work/broken.log" 2>&1 || rc=$?
  [ "$rc" = 1 ] || { cat "$work/broken.log" >&2; fail "$what: exit code $rc, expected 1"; }
  grep -qE "^  FAILED   $expected" "$work/broken.log" || {
    cat "$work/broken.log" >&2
    fail "$what: no FAILED line \"$expected\""
  }
  echo "  exit 1: $what: $(grep -E "^  FAILED   $expected" "$work/broken.log" | head -1 | sed 's/^ *//' | cut -c1-110)"
done <<'EOF'
a picture from the web|no request leaves the page
a picture's data damaged|window.png
the heading 界面乱码 without its id|#界面乱码, linked from the README
a script|no <script>
EOF

echo "check-release-archive: all passed in $((SECONDS - started)) s"
