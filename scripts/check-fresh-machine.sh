#!/usr/bin/env bash
# Tries the README's two commands as a new user on a fresh Debian 12 would. It makes a minimal
# Debian 12 root (debootstrap --variant=minbase bookworm, from Debian's package archive, with
# the package sources of a Debian 12 image), clones the checked-out commit into it and runs,
# as root under chroot with proc, sys, dev, dev/pts and a tmpfs on dev/shm mounted:
#   bash scripts/run.sh    (no display there: the walk-through in a virtual screen)
#   bash scripts/test.sh
# It prints each command's result and time, and exits non-zero naming the command that
# failed. Afterwards, on failure and Ctrl+C too, it ends what still runs in the root,
# unmounts everything and removes the root (Ctrl+C while apt installs packages in the root
# takes effect once apt has finished that installation). Needs root; installs debootstrap and git when
# missing. Uncommitted changes are not part of the clone.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

# Inside the fresh root the check would start itself again.
if [ -n "${VESK_IN_FRESH_ROOT:-}" ]; then
  echo "check-fresh-machine: skipped inside the fresh root"
  exit 0
fi
if [ "$(id -u)" != 0 ]; then
  echo "check-fresh-machine: needs root (debootstrap, mount, chroot)" >&2
  exit 2
fi

mirror=http://deb.debian.org/debian
started=$SECONDS
root=""
logs=""
current=""
# The terminal, for what the traps say: a trap runs with the redirections of the command it
# interrupted, which point into a step's log.
exec 8>&1 9>&2

say() { echo "check-fresh-machine: $*"; }

# Ends every process whose root directory lies in the fresh root (Xvfb, wineserver, ...).
stop_root_processes() {
  local link pid
  for link in /proc/[0-9]*/root; do
    pid=${link#/proc/}
    pid=${pid%/root}
    case "$(readlink "$link" 2>/dev/null)" in
      "$root" | "$root"/*) kill -9 "$pid" 2>/dev/null || true ;;
    esac
  done
}

# The mount points inside the root, innermost first (debootstrap's own too, should it have
# stopped half-way).
mounts_in_root() {
  awk -v inside="$root/" 'index($5, inside) == 1 { print $5 }' /proc/self/mountinfo | sort -r
}

# Unmounts everything inside the root; true when nothing is left mounted there.
unmount_all() {
  local target
  for target in $(mounts_in_root); do
    umount "$target" 2>/dev/null || umount -l "$target" 2>/dev/null || true
  done
  [ -z "$(mounts_in_root)" ]
}

cleanup() {
  local status=$?
  trap - EXIT INT TERM
  if [ -n "$root" ] && [ -d "$root" ]; then
    stop_root_processes
    sleep 0.5
    if unmount_all; then
      rm -rf --one-file-system "$root"
    else
      echo "check-fresh-machine: something is still mounted in $root; it is left in place" >&9
      status=1
    fi
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'echo "check-fresh-machine: interrupted${current:+ during: $current}${logs:+ (logs in $logs)}" >&9; exit 130' INT TERM

# Runs a step, prints its result and time; a failed step ends the check naming it.
step() {
  local what=$1 log=$2
  shift 2
  local begun=$SECONDS status=0
  say "$what ..."
  current=$what
  "$@" >"$log" 2>&1 || status=$?
  current=""
  local took=$((SECONDS - begun))
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$log" | sed 's/^/    /' >&2
    say "FAILED: $what (exit $status after ${took} s; the end of its output is above, all of it in $log)" >&2
    exit 1
  fi
  say "ok: $what (${took} s)"
}

need=()
command -v debootstrap >/dev/null 2>&1 || need+=(debootstrap)
command -v git >/dev/null 2>&1 || need+=(git)
if [ ${#need[@]} -gt 0 ]; then
  say "installing ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  say "note: uncommitted changes are not part of the check"
fi
logs=$(mktemp -d "${TMPDIR:-/var/tmp}/vesk-fresh-logs.XXXXXX")
root=$(realpath "$(mktemp -d "${TMPDIR:-/var/tmp}/vesk-fresh-root.XXXXXX")")
say "commit $commit; root $root; logs $logs"

step "debootstrap --variant=minbase bookworm" "$logs/debootstrap.log" \
  debootstrap --variant=minbase bookworm "$root" "$mirror"

# The package sources of a Debian 12 image, and the machine's name service.
rm -f "$root/etc/apt/sources.list"
cat >"$root/etc/apt/sources.list.d/debian.sources" <<'SOURCES'
Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
cp /etc/resolv.conf "$root/etc/resolv.conf"

# The clone of the checked-out commit, where a new user would put it.
git clone --quiet --no-checkout "$repo" "$root/root/VeskPortMapper"
git -C "$root/root/VeskPortMapper" checkout --quiet --detach "$commit"

# /dev is made private to the root, so that the tmpfs on its shm does not reach the
# machine's own /dev.
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount --make-rprivate "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"

# A login's plain environment: nothing of this machine's but the terminal type.
in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" VESK_IN_FRESH_ROOT=1 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -c "cd /root/VeskPortMapper && $1"
}
step "bash scripts/run.sh" "$logs/run.log" in_root "bash scripts/run.sh"
step "bash scripts/test.sh" "$logs/test.log" in_root "bash scripts/test.sh"

say "passed in $((SECONDS - started)) s: the README's two commands work on a fresh Debian 12 ($commit)"
rm -rf "$logs"
