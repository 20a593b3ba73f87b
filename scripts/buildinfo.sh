# Sourced by scripts/release.sh and scripts/verify-release.sh: the Debian packages whose
# versions decide the release exe's bytes, and the BUILDINFO file that records them.
#
# BUILDINFO is plain text, one "key value" per line:
#   commit        the commit that was built
#   exe-sha256    the published exe (signed when the release is signed)
#   exe-size
#   build-sha256  the unsigned build, which is what a rebuild of the commit gives
#   build-size
#   package       NAME VERSION, one line per package below

# The compiler, its runtime libraries, binutils, the Windows headers and import libraries,
# and cmake. osslsigncode is added when the release is signed.
buildinfo_packages=(
  gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix-runtime
  gcc-mingw-w64-base binutils-mingw-w64-i686 mingw-w64-i686-dev mingw-w64-common
  cmake cmake-data
)

# The installed version of package $1, or "none".
installed_version() {
  local version
  version=$(dpkg-query -W -f='${db:Status-Status} ${Version}' "$1" 2>/dev/null || true)
  case "$version" in
    "installed "*) echo "${version#installed }" ;;
    *) echo none ;;
  esac
}

# Writes BUILDINFO to $1 for commit $2, published exe $3, unsigned build $4; with $5 = yes
# osslsigncode is listed too.
write_buildinfo() {
  local out=$1 commit=$2 exe=$3 build=$4 signed=$5 package
  local packages=("${buildinfo_packages[@]}")
  [ "$signed" = yes ] && packages+=(osslsigncode)
  {
    echo "commit $commit"
    echo "exe-sha256 $(sha256sum <"$exe" | cut -d' ' -f1)"
    echo "exe-size $(stat -c %s "$exe")"
    echo "build-sha256 $(sha256sum <"$build" | cut -d' ' -f1)"
    echo "build-size $(stat -c %s "$build")"
    for package in "${packages[@]}"; do
      echo "package $package $(installed_version "$package")"
    done
  } >"$out"
}

# Prints one line for every package of BUILDINFO $1 whose version here differs; returns 1
# when there is any.
buildinfo_differences() {
  local key name recorded here differ=0
  while read -r key name recorded; do
    [ "$key" = package ] || continue
    here=$(installed_version "$name")
    if [ "$here" != "$recorded" ]; then
      echo "    $name: $recorded in BUILDINFO, $here here"
      differ=1
    fi
  done <"$1"
  return "$differ"
}

# The value of key $2 in BUILDINFO $1 (empty when missing).
buildinfo_value() {
  awk -v key="$2" '$1 == key { print $2; exit }' "$1"
}
