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
bash scripts/setup.sh
bash scripts/check-format.sh

build=build-test
# Warnings are errors in both trees this script builds: a warning fails CI, not only a reader.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTO_SANITIZE=ON -DKESTO_BENCH=OFF -DKESTO_WERROR=ON
cmake --build "$build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A clean clone has no run times of its own: ctest starts the tests that ran longest before
# first (testing/ctest-costs.txt: ctest's own record of a sanitized run on two cores, the
# tests of 10 s and more), so that no long test is left to run alone at the end.
costs=$build/Testing/Temporary/CTestCostData.txt
[ -f "$costs" ] || install -D -m 644 testing/ctest-costs.txt "$costs"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

bash scripts/test-threads.sh

bash scripts/check-release.sh -DKESTO_WERROR=ON
release=${KESTO_RELEASE_BUILD:-build}
cmake --build "$release" --target benchmarks
ctest --test-dir "$release" -L bench --output-on-failure -j "$(nproc)"
bash scripts/session.sh "$release"
