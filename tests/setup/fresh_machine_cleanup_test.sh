#!/usr/bin/env bash
# Ends tests/setup/check-fresh-machine.sh while its first step runs, as a person (Ctrl+C: SIGINT
# to its process group) and a CI runner (SIGTERM to the script) do, on a PATH without ps as on
# a minimal Debian, and checks each time that it says it was interrupted, exits 130, has
# removed its root, leaves nothing mounted there and nothing of the check running. Its
# debootstrap is a stand-in that puts a few files into the root and waits, so the test needs no
# network and takes seconds. Needs root, as the check does. Exit code 1 when any case fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "$(id -u)" != 0 ]; then
  echo "fresh-machine cleanup: needs root (the check's namespaces)" >&2
  exit 2
fi
work=$(mktemp -d "${TMPDIR:-/var/tmp}/vesk-cleanup-test.XXXXXX")
trap 'rm -rf --one-file-system "$work"' EXIT
fail() {
  echo "fresh-machine cleanup: FAILED: $*" >&2
  exit 1
}

# The PATH: the stand-in debootstrap, then every command of the usual folders but ps.
mkdir "$work/bin" "$work/tmp"
cat >"$work/bin/debootstrap" <<EOF
#!/bin/sh
# debootstrap --variant=minbase SUITE ROOT MIRROR
mkdir -p "\$3/etc" "\$3/usr/bin" && echo fresh >"\$3/etc/hostname"
touch "$work/standin.started"
exec "$work/standin-sleep" 600
EOF
chmod +x "$work/bin/debootstrap"
# Its waiting process, found by this name (in the check's PID namespace it has another pid).
ln -s "$(command -v sleep)" "$work/standin-sleep"
for dir in /usr/local/sbin /usr/local/bin /usr/sbin /usr/bin /sbin /bin; do
  for command in "$dir"/*; do
    name=${command##*/}
    [ "$name" != ps ] && [ -x "$command" ] && [ ! -e "$work/bin/$name" ] || continue
    ln -s "$command" "$work/bin/$name"
  done
done
PATH=$work/bin command -v ps >/dev/null && fail "ps is still on the test's PATH"

# Whether process $1 has ended (gone, or a zombie left for its parent to collect).
ended() { ! grep -qs '^State:[[:space:]]*[^Z]' "/proc/$1/status"; }

failed=0
# what | the signal | sent to: its process group, or the script alone
while IFS='|' read -r what signal target; do
  rm -f "$work/standin.started"
  # Started as a job (set -m): in a process group of its own, as in a terminal, and with
  # SIGINT not ignored, as it is for a background command without job control.
  set -m
  env PATH="$work/bin" TMPDIR="$work/tmp" bash "$here/check-fresh-machine.sh" \
    >"$work/check.log" 2>&1 &
  check=$!
  set +m
  for _ in $(seq 300); do
    [ -e "$work/standin.started" ] || ended "$check" && break
    sleep 0.1
  done
  [ -e "$work/standin.started" ] || { cat "$work/check.log" >&2; fail "$what: debootstrap did not start"; }
  root=$(sed -n 's/.*; root \([^;]*\); logs .*/\1/p' "$work/check.log")
  [ -n "$root" ] && [ -f "$root/etc/hostname" ] || fail "$what: no root with files in it"
  if [ "$target" = group ]; then kill "-$signal" -- "-$check"; else kill "-$signal" "$check"; fi
  for _ in $(seq 300); do
    ended "$check" && break
    sleep 0.1
  done
  ended "$check" || { kill -KILL -- "-$check"; fail "$what: the check still runs 30 s later"; }
  rc=0
  wait "$check" || rc=$?
  problems=()
  [ "$rc" = 130 ] || problems+=("exit code $rc, expected 130")
  grep -q '^check-fresh-machine: interrupted during: debootstrap' "$work/check.log" ||
    problems+=("it did not say which step it interrupted")
  [ ! -e "$root" ] || problems+=("the root $root is left")
  ! grep -qF " $root" /proc/self/mountinfo || problems+=("something is mounted under $root")
  ! grep -qsF "$work/standin-sleep" /proc/[0-9]*/cmdline ||
    problems+=("the check's debootstrap still runs")
  if [ ${#problems[@]} -gt 0 ]; then
    sed 's/^/    /' "$work/check.log" >&2
    printf -v listed '; %s' "${problems[@]}"
    echo "  FAILED: $what: ${listed#; }" >&2
    failed=1
    rm -rf --one-file-system "$root"
  else
    echo "  exit 130, root removed: $what"
  fi
done <<'EOF'
Ctrl+C|INT|group
SIGTERM to the script|TERM|script
EOF
[ "$failed" = 0 ] || fail "the check did not clean up after every interruption"
echo "fresh-machine cleanup: all passed"
