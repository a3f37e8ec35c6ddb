#!/usr/bin/env bash
# scripts/setup.sh against a stand-in package system (dpkg-query, apt-get, sudo and sleep on
# PATH): which dpkg states count as installed, and an apt-get update that finds the package
# lists locked by another apt is tried again, with a bounded wait for the dpkg lock.
# Usage: scripts/tests/setup_test.sh
set -euo pipefail
setup="$(cd "$(dirname "$0")/.." && pwd)/setup.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
failed=0
fail() {
  echo "setup_test: $*" >&2
  failed=1
}

# The status of every package is $STATUS, except that of $ODD, which is $ODD_STATUS; a package
# without a status is unknown.
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/bin/sh
for package; do
  case "$package" in -*) continue ;; esac
  status=$STATUS
  [ "$package" != "$ODD" ] || status=$ODD_STATUS
  [ -z "$status" ] || printf '%s %s\n' "$package" "$status"
done
FAKE
# Records each call; the first $LOCKED updates find the package lists locked.
cat >"$work/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "$*" >>"$CALLS"
if [[ " $* " == *" update "* ]] && [ "$(grep -cw update "$CALLS")" -le "$LOCKED" ]; then
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4711 (apt-get)" >&2
  exit 100
fi
FAKE
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
printf '#!/bin/sh\n' >"$work/bin/sleep"
chmod +x "$work/bin/"*

# setup.sh with every package in state $1 and wngerman in state $2; prints its calls of apt-get.
run() {
  : >"$work/calls"
  STATUS=$1 ODD=wngerman ODD_STATUS=$2 LOCKED=${3:-0} CALLS="$work/calls" PATH="$work/bin:$PATH" \
    bash "$setup" >"$work/out" 2>&1 || { echo "exit $?"; cat "$work/out"; }
  cat "$work/calls"
}

installed=("install ok installed" "install ok triggers-pending" "install ok triggers-awaited" "hold ok installed")
for status in "${installed[@]}"; do
  calls=$(run "install ok installed" "$status")
  [ -z "$calls" ] || fail "\"$status\" counts as missing: $calls"
done

missing=("" "install ok not-installed" "install ok half-configured" "install ok unpacked" "deinstall ok config-files")
for status in "${missing[@]}"; do
  calls=$(run "install ok installed" "$status")
  grep -q "install -y -qq --no-install-recommends wngerman$" <<<"$calls" || fail "\"$status\" is not installed: $calls"
done

# Two updates find the lists locked, the third goes on; install waits for the dpkg lock.
calls=$(run "install ok installed" "" 2)
[ "$(grep -cw update <<<"$calls")" -eq 3 ] || fail "update was not tried again while locked: $calls"
grep -q -- "-o DPkg::Lock::Timeout=600 install " <<<"$calls" || fail "install does not wait for the lock: $calls"
grep -q "^exit" <<<"$calls" && fail "setup failed: $calls"

# A lock that stays beyond the wait fails with apt's own message.
calls=$(KESTO_APT_LOCK_WAIT_S=0 run "install ok installed" "" 5)
grep -q "^exit 1" <<<"$calls" || fail "a lasting lock did not fail: $calls"
grep -q "Could not get lock" <<<"$calls" || fail "a lasting lock failed without apt's message: $calls"

[ "$failed" -eq 0 ] && echo "setup_test: passed"
exit "$failed"
