# Sourced by scripts/release.sh and scripts/verify-release.sh: the release archive
# VeskPortMapper-<version>.zip and the guide page in it.
#
# The archive holds, under plain ASCII names (Explorer before Windows 10 reads zip names in
# the system's OEM code page, so any other name would show garbled on some Windows):
#   VeskPortMapper.exe         the exe as released (signed when the release is signed)
#   SHA256SUMS                 the exe's line, as in dist/SHA256SUMS
#   BUILDINFO                  as in dist/
#   VeskPortMapper-guide.html  docs/使用说明.md as one page: pictures embedded, no script,
#                              nothing fetched from anywhere
# Its bytes depend only on these files and the commit's time (scripts/release_zip.py).

archive_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
archive_guide_name=VeskPortMapper-guide.html

# The program's version, as CMake filled it in from the project's version, in the configured
# build folder $1.
release_version() {
  sed -n 's/^#define VESK_VERSION_TEXT "\(.*\)"$/\1/p' "$1/resources/version.h"
}

# Renders the guide of source tree $1 (its docs/ folder) into the page $2 with pandoc:
# Markdown with GitHub's heading identifiers (so the anchors the README links to exist) and
# no raw HTML (nothing in the text can become markup), the first heading as the page's title
# and a table of contents under it, pictures embedded as data: addresses.
write_guide_page() {
  local out
  out=$(realpath -m -- "$2")
  (
    cd "$1/docs"
    pandoc --from=markdown+gfm_auto_identifiers+east_asian_line_breaks-raw_html \
      --to=html5 --standalone --self-contained --template=page/template.html \
      --lua-filter=page/links.lua --shift-heading-level-by=-1 --toc --toc-depth=1 \
      --no-highlight --wrap=none --resource-path=. --output="$out" 使用说明.md
  )
}

# Writes the archive $1 from the exe $2, BUILDINFO $3 and the guide page $4, every entry
# dated $5 (seconds since 1970, UTC).
write_release_archive() {
  local out=$1 exe=$2 buildinfo=$3 page=$4 epoch=$5 sums
  sums=$(mktemp "${TMPDIR:-/tmp}/vesk-sums.XXXXXX")
  echo "$(sha256sum <"$exe" | cut -d' ' -f1)  VeskPortMapper.exe" >"$sums"
  python3 "$archive_scripts/release_zip.py" write "$out" "$epoch" \
    VeskPortMapper.exe="$exe" SHA256SUMS="$sums" BUILDINFO="$buildinfo" \
    "$archive_guide_name=$page"
  rm -f "$sums"
}
