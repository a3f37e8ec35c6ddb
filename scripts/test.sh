#!/usr/bin/env bash
# Checks the sources' format; builds every test once, with AddressSanitizer and
# UndefinedBehaviorSanitizer and warnings as errors, and runs them all; then the ODBC thread
# tests under ThreadSanitizer; then builds the optimized deliverables (warnings as errors too)
# and checks their exports and a host loading each; runs each benchmark of that optimized tree
# once, briefly; last, the optimized vovida runs a session under a virtual X server, driven by
# X input.
# Usage: scripts/test.sh
case "${1:-}" in -h | --help) sed -n '/^#!/d; /^#/!q; s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
set -euo pipefail
cd "$(dirname "$0")/.."

# Each phase's wall and CPU time (its child processes' included), listed again at the end, so
# that a log says where a run spent its time.
phases=()
phase() {
  local name=$1 TIMEFORMAT out status=0
  shift
  TIMEFORMAT="%R s wall, %U s user, %S s system"
  { out=$( { time "$@" 2>&3 >&4; } 2>&1); } 3>&2 4>&1 || status=$?
  phases+=("$name: $out")
  echo "test.sh: $name took $out" >&2
  return $status
}
trap 'printf "test.sh: %s\n" "${phases[@]}" "whole run: $SECONDS s wall" >&2' EXIT

phase setup bash scripts/setup.sh
phase format bash scripts/check-format.sh

build=build-test
# Warnings are errors in both trees this script builds: a warning fails CI, not only a reader.
phase "sanitized configure" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTO_SANITIZE=ON -DKESTO_BENCH=OFF -DKESTO_WERROR=ON
phase "sanitized build" cmake --build "$build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A clean clone has no run times of its own: ctest starts the tests that ran longest before
# first (testing/ctest-costs.txt: ctest's own record of a sanitized run on two cores, the
# tests of 10 s and more), so that no long test is left to run alone at the end.
costs=$build/Testing/Temporary/CTestCostData.txt
[ -f "$costs" ] || install -D -m 644 testing/ctest-costs.txt "$costs"
# The sanitized tests leave the cores idle for a third of their time (they wait for servers,
# Python, the disk), and the two trees built after them do not depend on them: those are built
# meanwhile, at the lowest priority, so that they take only what the tests leave idle. Their
# output goes to a log, shown when they fail.
release=${KESTO_RELEASE_BUILD:-build}
beside=$build/beside-the-tests.log
(
  renice -n 19 -p "$BASHPID" >/dev/null
  # As many compilers as cores: more would only hold memory beside the tests.
  export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
  source scripts/optimized-tree.sh
  TIMEFORMAT="the ThreadSanitizer and optimized builds beside the tests took %R s wall, %U s user, %S s system"
  time {
    bash scripts/test-threads.sh --build
    build=$release configure_optimized_tree -DKESTO_WERROR=ON
    cmake --build "$release" --target deliverables benchmarks
  }
) >"$beside" 2>&1 &
builds=$!
ctest_status=0
phase "sanitized ctest" ctest --test-dir "$build" --output-on-failure -j "$(nproc)" || ctest_status=$?
waited=$SECONDS
builds_status=0
wait "$builds" || builds_status=$?
[ "$builds_status" -eq 0 ] || cat "$beside" >&2
phases+=("waiting for the builds beside the tests: $((SECONDS - waited)) s wall" "$(tail -n 1 "$beside")")
printf "test.sh: %s\n" "${phases[@]: -2}" >&2
if [ "$ctest_status" -ne 0 ] || [ "$builds_status" -ne 0 ]; then
  exit 1
fi

phase "ThreadSanitizer tests" bash scripts/test-threads.sh

phase "release checks" bash scripts/check-release.sh -DKESTO_WERROR=ON
phase "benchmarks" ctest --test-dir "$release" -L bench --output-on-failure -j "$(nproc)"
phase session bash scripts/session.sh "$release"
