#!/usr/bin/env bash
# Builds the two data-bound controls and their host window, starts the stand-in server with
# its demo data (and the test classes of the query lookup) on loopback when none runs yet,
# registers the object library and both controls for this user and runs kestocontrols.
# Arguments go to kestocontrols (--port N, --connect, --run, --screenshot FILE).
# Usage: scripts/controls.sh [kestocontrols arguments]
case "${1:-}" in -h | --help) sed -n '/^#!/d; /^#/!q; s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

source scripts/display.sh
need_display controls.sh kestocontrols

build=build
source scripts/optimized-tree.sh
configure_optimized_tree
cmake --build "$build" --target kestoserver KestoObject KestoList KestoQuery kestoregsvr kestocontrols

source scripts/demo-server.sh
start_demo_server controls.sh --test-classes

for library in objectlib/libKestoObject.so controls/list/libKestoList.so controls/query/libKestoQuery.so; do
  "$build/platform/automation/kestoregsvr" "$build/$library"
done
"$build/controls/demo/kestocontrols" "$@"
