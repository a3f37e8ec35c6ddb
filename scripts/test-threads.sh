#!/usr/bin/env bash
# The ODBC driver and kestoserver under ThreadSanitizer: many threads of one process, each on a
# connection of its own, connect, query and disconnect at once against kestoserver; the
# server's listener and its object sessions on their I/O thread and workers; the language
# service colouring routines on many threads at once. A tree of its own
# (build-tsan): ThreadSanitizer and AddressSanitizer exclude each other.
# Usage: scripts/test-threads.sh [--build]   (--build: build the tests only, run none)
case "${1:-}" in -h | --help) sed -n '/^#!/d; /^#/!q; s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

build=build-tsan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTO_SANITIZE_THREAD=ON -DKESTO_BENCH=OFF
cmake --build "$build" --target kestoserver_odbc_threads kestoserver_odbc_arrays kestoserver_net_tests \
  kestoserver_objproto_tests zentrel_thread_tests
[ "${1:-}" != --build ] || exit 0
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/testing/tsan-suppressions.txt
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -R 'kestoserver_(odbc_threads|odbc_arrays|net_tests|objproto_tests)\.|zentrel_thread_tests'
