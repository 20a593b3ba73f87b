# Sourced by scripts/release.sh, scripts/verify-release.sh and the release checks in
# tests/release/: the release build (its environment, the clone of a commit and the build
# itself), the Debian packages and the tools that decide the release's bytes, and the BUILDINFO
# file that records them. The fresh-machine check takes its clone from here too.
#
# BUILDINFO is plain text, one "key value" per line:
#   commit        the commit that was built
#   exe-sha256    the published exe (signed when the release is signed)
#   exe-size
#   build-sha256  the unsigned build, which is what a rebuild of the commit gives
#   build-size
#   package       NAME VERSION, one line per package below
#   tool          NAME PATH: the programs that ran, found through PATH (cmake, the C, C++ and
#                 resource compilers as CMake found them, pandoc, and the python3 that wrote
#                 the archive with its version and zlib's)

# The compiler, its runtime libraries, binutils, the Windows headers and import libraries,
# cmake, and pandoc, which renders the archive's guide page. osslsigncode is added when the
# release is signed.
buildinfo_packages=(
  gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix-runtime
  gcc-mingw-w64-base binutils-mingw-w64-i686 mingw-w64-i686-dev mingw-w64-common
  cmake cmake-data pandoc pandoc-data
)

# What CMake and gcc would take from the environment into the build: flags, compilers and
# search paths. A release is built from its commit alone, so whatever builds one removes them
# first.
build_environment_variables=(
  CFLAGS CXXFLAGS CPPFLAGS LDFLAGS RCFLAGS CC CXX RC
  CPATH C_INCLUDE_PATH CPLUS_INCLUDE_PATH LIBRARY_PATH GCC_EXEC_PREFIX COMPILER_PATH
)

# Removes those variables from the environment, naming each one that was set; $1 is the
# command's name for the message.
clear_build_environment() {
  local name
  for name in "${build_environment_variables[@]}"; do
    if [ -n "${!name+set}" ]; then
      echo "$1: $name is set in the environment; the build leaves it out"
      unset "$name"
    fi
  done
}

# Clones repository $1 into $2 with commit $3 checked out, detached.
clone_at_commit() {
  git clone --quiet --no-checkout "$1" "$2"
  git -C "$2" checkout --quiet --detach "$3"
}

# Builds the release exe of source tree $1 in build folder $2 ($2/VeskPortMapper.exe): the
# mingw-w64 i686 toolchain, MinSizeRel, the program alone. The compiler's output goes to
# stdout. SOURCE_DATE_EPOCH and the variables above are the caller's to set or clear.
build_release_exe() {
  local src
  src=$(realpath -- "$1")
  cmake -S "$src" -B "$2" --toolchain "$src/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
  cmake --build "$2" --target VeskPortMapper -j "$(nproc)"
}

# One "NAME PATH" line per tool that ran: cmake and the compilers as CMake recorded them in
# build folder $1 (when there is one; a compiler named without a folder is looked up in PATH as
# the build did), pandoc, and python3 with its zlib.
build_tools() {
  local dir=$1 entry path
  if [ -f "$dir/CMakeCache.txt" ]; then
    echo "cmake $(sed -n 's/^CMAKE_COMMAND:INTERNAL=//p' "$dir/CMakeCache.txt")"
    for entry in cc:C c++:CXX rc:RC; do
      path=$(sed -n "s/^set(CMAKE_${entry#*:}_COMPILER \"\(.*\)\")\$/\1/p" \
        "$dir"/CMakeFiles/*/"CMake${entry#*:}Compiler.cmake" 2>/dev/null | head -1)
      case "$path" in
        /*) ;;
        ?*) path=$(command -v "$path" || echo "$path") ;;
      esac
      echo "${entry%%:*} ${path:-none}"
    done
  fi
  echo "pandoc $(command -v pandoc || echo none)"
  echo "python3 $(python3 -c 'import sys, zlib
print(sys.executable, "(Python %d.%d.%d," % sys.version_info[:3], "zlib %s)" % zlib.ZLIB_RUNTIME_VERSION)' 2>/dev/null || echo none)"
}

# The installed version of package $1, or "none".
installed_version() {
  local version
  version=$(dpkg-query -W -f='${db:Status-Status} ${Version}' "$1" 2>/dev/null || true)
  case "$version" in
    "installed "*) echo "${version#installed }" ;;
    *) echo none ;;
  esac
}

# Writes BUILDINFO to $1 for commit $2, published exe $3, unsigned build $4 made in build
# folder $6; with $5 = yes osslsigncode is listed too.
write_buildinfo() {
  local out=$1 commit=$2 exe=$3 build=$4 signed=$5 build_dir=$6 package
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
    build_tools "$build_dir" | sed 's/^/tool /'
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

# Prints one line for every tool of BUILDINFO $1 that is another here (build folder $2, as
# for build_tools); a tool that cannot be told here is left out. Returns 1 when there is any.
buildinfo_tool_differences() {
  local key name recorded here differ=0
  while read -r key name recorded; do
    [ "$key" = tool ] || continue
    here=$(build_tools "$2" | awk -v name="$name" '$1 == name { sub(/^[^ ]* /, ""); print; exit }')
    if [ -n "$here" ] && [ "$here" != "$recorded" ]; then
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
