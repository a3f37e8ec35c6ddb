#!/usr/bin/env bash
# Runs test binaries as a person runs one alone: nothing that ctest sets, an empty home folder,
# an empty working folder and a temporary folder of its own; once without KESTO_ROOT and once
# with the user's own KESTO_ROOT (below home). Each run must pass, home and working folder
# must stay empty, and the temporary folder the test main makes must be gone at the end.
# Usage: testing/run-alone.sh BINARY GTEST_FILTER [BINARY GTEST_FILTER ...]
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# run BINARY FILTER [VARIABLE=VALUE...]
run() {
  local binary=$1 filter=$2 what
  shift 2
  what="$(basename "$binary") --gtest_filter=$filter${1:+ with $*}"
  for folder in home cwd tmp; do
    rm -rf "${work:?}/$folder"
    mkdir "$work/$folder"
  done
  if ! (cd "$work/cwd" &&
    env -u KESTO_ROOT -u KESTO_TEST_ROOT -u KESTO_TEST_TIMEOUT -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX \
      -u GTEST_FILTER -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME -u ODBCINI \
      -u ODBCSYSINI HOME="$work/home" TMPDIR="$work/tmp" "$@" "$binary" --gtest_filter="$filter" \
      >"$work/out" 2>&1); then
    echo "run-alone: $what failed:" >&2
    tail -n 40 "$work/out" >&2
    failed=1
  fi
  for left in "home folder:$(cd "$work/home" && find . -mindepth 1 | head -n 5)" \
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
