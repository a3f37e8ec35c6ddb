#!/usr/bin/env bash
# Builds every deliverable (the application, the libraries with the ODBC driver and its setup
# plug-in, the controls' host and the server), starts the stand-in server with its demo data on loopback when none
# runs yet, registers the object library for this user and runs the application.
# Demo login: DEMO / demo.
# Usage: scripts/run.sh [vovida arguments]
case "${1:-}" in -h | --help) sed -n '/^#!/d; /^#/!q; s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

source scripts/display.sh
need_display run.sh vovida

build=build
source scripts/optimized-tree.sh
configure_optimized_tree
# The ODBC section of the README uses the driver this builds.
cmake --build "$build" --target deliverables

source scripts/demo-server.sh
start_demo_server run.sh

"$build/platform/automation/kestoregsvr" "$build/objectlib/libKestoObject.so"
"$build/app/vovida" "$@"
