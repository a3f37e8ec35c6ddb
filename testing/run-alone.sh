#!/usr/bin/env bash
# Runs test binaries as a person runs one alone: nothing that ctest sets, a home folder in use
# (histories and logs of isql and a window manager), an empty working folder and a temporary
# folder of its own; once without KESTO_ROOT and once with the user's own KESTO_ROOT (below
# home). Each run must pass, home must stay as it was and the working folder empty, and the
# temporary folder the test main makes must be gone at the end.
# Usage: testing/run-alone.sh BINARY GTEST_FILTER [BINARY GTEST_FILTER ...]
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# snapshot FOLDER: every path below it with its size and content.
snapshot() { (cd "$1" && find . -mindepth 1 -printf '%p %s\n' | sort && find . -type f -exec md5sum {} + | sort); }

# run BINARY FILTER [VARIABLE=VALUE...]
run() {
  local binary=$1 filter=$2 what
  shift 2
  what="$(basename "$binary") --gtest_filter=$filter${1:+ with $*}"
  for folder in home cwd tmp; do
    rm -rf "${work:?}/$folder"
    mkdir "$work/$folder"
  done
  # A home in use: the histories and logs that isql and a window manager append to.
  mkdir -p "$work/home/.config/openbox" "$work/home/.cache/openbox"
  echo "SELECT 1" >"$work/home/.isql_history"
  echo "<openbox_config/>" >"$work/home/.config/openbox/rc.xml"
  echo "a user's session" >"$work/home/.cache/openbox/openbox.log"
  local before
  before=$(snapshot "$work/home")
  if ! (cd "$work/cwd" &&
    env -u KESTO_ROOT -u KESTO_TEST_ROOT -u KESTO_TEST_TIMEOUT -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX \
      -u GTEST_FILTER -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME -u ODBCINI \
      -u ODBCSYSINI HOME="$work/home" TMPDIR="$work/tmp" "$@" "$binary" --gtest_filter="$filter" \
      >"$work/out" 2>&1); then
    echo "run-alone: $what failed:" >&2
    tail -n 40 "$work/out" >&2
    failed=1
  fi
  if [ "$(snapshot "$work/home")" != "$before" ]; then
    echo "run-alone: $what changed the home folder:" >&2
    diff <(echo "$before") <(snapshot "$work/home") | head -n 10 >&2 || true
    failed=1
  fi
  for left in \
    "working folder:$(cd "$work/cwd" && find . -mindepth 1 | head -n 5)" \
    "temporary folder:$(cd "$work/tmp" && find . -maxdepth 1 -name 'kesto-test-*')"; do
    if [ -n "${left#*:}" ]; then
      echo "run-alone: $what left in the" $left >&2
      failed=1
    fi
  done
}

while [ $# -ge 2 ]; do
  run "$1" "$2"
  run "$1" "$2" KESTO_ROOT="$work/home/.local/share/kesto"
  shift 2
done
exit "$failed"
