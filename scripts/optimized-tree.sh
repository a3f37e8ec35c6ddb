# Sourced by the scripts that build the optimized tree (run.sh, controls.sh, check-release.sh):
# configure_optimized_tree [cmake options] configures $build the one way all of them do. The
# tree knows the tests and the benchmarks but builds them only when asked for, so the
# README's commands work on it in any order.
[ "${BASH_SOURCE[0]}" != "$0" ] || case "${1:-}" in -h | --help) sed -n '/^#!/d; /^#/!q; s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
configure_optimized_tree() {
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTO_TESTS=ON -DKESTO_BENCH=ON "$@"
}
