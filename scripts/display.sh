# Sourced by the scripts that open a window (run.sh, controls.sh): need_display NAME PROGRAM
# stops with a message when there is no graphical session, and gives Qt a private runtime
# folder when the session names none (Qt would take one of its own and say so).
[ "${BASH_SOURCE[0]}" != "$0" ] || case "${1:-}" in -h | --help) sed -n '/^#!/d; /^#/!q; s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
need_display() {
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "$1: no display (DISPLAY is not set); $2 needs a graphical session." >&2
    exit 1
  fi
  if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR=${TMPDIR:-/tmp}/runtime-$(id -u)
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
  fi
}
