#!/usr/bin/env bash
# Tries the README's two commands as a new user on a fresh Debian 12 would. It makes a minimal
# Debian 12 root (debootstrap --variant=minbase bookworm, from Debian's package archive, with
# the package sources of a Debian 12 image), clones the checked-out commit into it and runs,
# as root under chroot with proc, sys, dev, dev/pts and a tmpfs on dev/shm mounted:
#   bash scripts/run.sh    (no display there: the walk-through in a virtual screen)
#   bash scripts/test.sh
# It prints each command's result and time, and exits non-zero naming the command that
# failed. Needs root; installs debootstrap and git when missing. Uncommitted changes are not
# part of the clone.
#
# Everything after the set-up runs in a mount and PID namespace of its own (unshare, from
# util-linux), tied to this script: the mounts exist only in that namespace, never in the
# machine's, and when the script ends, however it ends (SIGKILL too), the kernel ends every
# process of the check and drops its mounts. Afterwards, on failure, Ctrl+C and SIGTERM too,
# the script removes the root; after a SIGKILL the root stays in /var/tmp with nothing mounted
# in it, and `rm -rf --one-file-system` removes it.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$0")/../.."
repo=$(pwd)
source scripts/buildinfo.sh

say() { echo "check-fresh-machine: $*"; }

# Inside the namespace: makes the root, mounts and runs the two commands. Internal.
#   check-fresh-machine.sh --in-namespace ROOT LOGS COMMIT
in_namespace() {
  local root=$1 logs=$2 commit=$3
  local mirror=http://deb.debian.org/debian
  # The script outside ends the check with SIGTERM. Being the namespace's first process, this
  # one gets no signal from outside that it does not handle (SIGKILL apart).
  trap 'exit 143' TERM

  # Runs a step in the background and waits for it, prints its result and time; a failed step
  # ends the check naming it. The step's name is left in the logs for the script outside.
  step() {
    local what=$1 log=$2
    shift 2
    local begun=$SECONDS status=0
    say "$what ..."
    echo "$what" >"$logs/current-step"
    "$@" >"$log" 2>&1 &
    wait "$!" || status=$?
    rm -f "$logs/current-step"
    local took=$((SECONDS - begun))
    if [ "$status" -ne 0 ]; then
      tail -n 40 "$log" | sed 's/^/    /' >&2
      say "FAILED: $what (exit $status after ${took} s; the end of its output is above, all of it in $log)" >&2
      exit 1
    fi
    say "ok: $what (${took} s)"
    # The test runners' closing lines, so that the check's own output says what ran.
    grep -E '^[0-9]+% tests passed' "$log" | sed 's/^/    /' || true
  }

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
  clone_at_commit "$repo" "$root/root/VeskPortMapper" "$commit"

  # The namespace's mounts are private: the tmpfs on dev/shm does not reach the machine's /dev.
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --bind /dev "$root/dev"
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
  # What the commands left running (Xvfb, wineserver) ends with this process, the
  # namespace's first.
}

if [ "${1:-}" = "--in-namespace" ]; then
  shift
  in_namespace "$@"
  exit 0
fi

# Inside the fresh root the check would start itself again.
if [ -n "${VESK_IN_FRESH_ROOT:-}" ]; then
  echo "check-fresh-machine: skipped inside the fresh root"
  exit 0
fi
if [ "$(id -u)" != 0 ]; then
  echo "check-fresh-machine: needs root (debootstrap, mount, chroot, unshare)" >&2
  exit 2
fi

started=$SECONDS
root=""
logs=""
check=""

# The mount points at or under the root as this machine sees them; none is expected, since
# the check mounts in its own namespace only.
mounts_in_root() {
  awk -v root="$root" '$5 == root || index($5, root "/") == 1 { print $5 }' /proc/self/mountinfo
}

cleanup() {
  local status=$?
  trap '' INT TERM
  trap - EXIT
  if [ -n "$check" ]; then
    # When the namespace's first process ends, the kernel ends every other process of the
    # namespace, then drops the namespace's mounts; unshare returns once all that is done.
    # The first process ends on SIGTERM; should it not within ten seconds, a SIGKILL to
    # unshare reaches it too (--kill-child). It is unshare's one child, read from /proc: a
    # minimal Debian has no ps, and a failing command here would end the cleanup half done.
    local first _
    first=$(cat "/proc/$check/task/$check/children" 2>/dev/null || true)
    first=${first%% *}
    [ -z "$first" ] || kill -TERM "$first" 2>/dev/null || true
    for _ in $(seq 100); do
      grep -qs '^State:[[:space:]]*[^Z]' "/proc/$check/status" || break
      sleep 0.1
    done
    kill -KILL "$check" 2>/dev/null || true
    wait "$check" 2>/dev/null || true
  fi
  if [ -n "$root" ] && [ -d "$root" ]; then
    if [ -n "$(mounts_in_root)" ]; then
      say "something is mounted under $root ($(mounts_in_root | tr '\n' ' ')); it is left in place: unmount that first" >&2
      status=1
    elif ! rm -rf --one-file-system "$root"; then
      say "could not remove all of $root; nothing is mounted there: rm -rf --one-file-system $root" >&2
      status=1
    fi
  fi
  if [ "$status" -eq 0 ] && [ -n "$logs" ]; then
    rm -rf "$logs"
  fi
  exit "$status"
}
trap cleanup EXIT
interrupted() {
  trap '' INT TERM
  local during=""
  [ -z "$logs" ] || during=$(cat "$logs/current-step" 2>/dev/null || true)
  say "interrupted${during:+ during: $during}${logs:+ (logs in $logs)}" >&2
  exit 130
}
trap interrupted INT TERM

need=()
command -v debootstrap >/dev/null 2>&1 || need+=(debootstrap)
command -v git >/dev/null 2>&1 || need+=(git)
if [ ${#need[@]} -gt 0 ]; then
  say "installing ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq &
  wait "$!"
  apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null &
  wait "$!"
fi

commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  say "note: uncommitted changes are not part of the check"
fi
logs=$(mktemp -d "${TMPDIR:-/var/tmp}/vesk-fresh-logs.XXXXXX")
root=$(realpath "$(mktemp -d "${TMPDIR:-/var/tmp}/vesk-fresh-root.XXXXXX")")
say "commit $commit; root $root; logs $logs"

# setpriv hands unshare a SIGKILL when this script ends, however it ends; unshare hands it on
# to the namespace's first process (--kill-child). In the background and waited for, so that
# Ctrl+C and SIGTERM reach the traps at once.
setpriv --pdeathsig KILL \
  unshare --mount --propagation private --pid --fork --mount-proc --kill-child \
  bash "$self" --in-namespace "$root" "$logs" "$commit" &
check=$!
status=0
wait "$check" || status=$?
check=""
if [ "$status" -ne 0 ]; then
  exit "$status"
fi
say "passed in $((SECONDS - started)) s: the README's two commands work on a fresh Debian 12 ($commit)"
