#!/usr/bin/env bash
# The real vovida as a person works with it: under a virtual X server with a window manager,
# driven by X input (xdotool) against a kestoserver process of its own. It closes the login
# window with Alt+F4 (the program ends with 0); queues an article and ends the program with
# SIGTERM (it ends in order, with 0); then logs in again, opens each sign kind's editor from
# its option in the main window, types an article number and Enter where the editor has one,
# waits for the preview to change, prints to PDF with Ctrl+P, and quits through "Datei" >
# "Beenden" expecting status 0. Each editor stands beside the main window, the one of the kind
# left hidden; the dialogs of the menus close with Esc and Enter; a server stopped (SIGSTOP)
# under number and Enter is told in German after the answer wait and once more at the next
# action, and the number after SIGCONT is taken, as is the one after a kill -9 and a restart;
# no box appears when the server goes away while the user does nothing. Last, kestocontrols opens without a control
# that is not registered and says which.
# Usage: scripts/session.sh [build folder]   (default: build, the optimized build)
# Every wait polls with a limit; a failure names the step and leaves screenshots behind.
case "${1:-}" in -h | --help) sed -n '/^#!/d; /^#/!q; s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
for tool in Xvfb openbox xdotool xwd xprop xwininfo pdftotext pdfinfo python3; do
  command -v "$tool" >/dev/null || { echo "session: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
for program in app/vovida server/program/kestoserver platform/automation/kestoregsvr objectlib/libKestoObject.so \
  controls/demo/kestocontrols; do
  [ -e "$build/$program" ] || { echo "session: $build/$program was not built" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vovida-session.XXXXXX")
# Every program of the session (X server, window manager, vovida, python) keeps what it writes
# into a home folder (openbox its log, its configuration read from there) in the session's
# own: the user's home stays as it was, and the user's window manager settings stay out.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache \
  XDG_DATA_HOME=$work/home/.local/share XDG_STATE_HOME=$work/home/.local/state
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
pids=()
cleanup() {
  local status=$?
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ "$status" -eq 0 ]; then rm -rf "$work"; else echo "session: kept $work (screenshots, logs)" >&2; fi
}
trap cleanup EXIT

step="start"
shot=0
screenshot() {
  shot=$((shot + 1))
  xwd -root -silent >"$work/screen-$shot.xwd" 2>/dev/null || true
  echo "$work/screen-$shot.xwd"
}
fail() {
  echo "session: $step: $*" >&2
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    echo "session:   window open: $(xdotool getwindowname "$w" 2>/dev/null)" >&2
  done
  echo "session: screenshot $(screenshot); program log $work/vovida.log" >&2
  exit 1
}
# poll SECONDS COMMAND...: runs the command every 0.2 s until it succeeds or time is up.
poll() {
  local limit=$(($1 * 5))
  shift
  for ((n = 0; n < limit; n++)); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

# start_display NAME: an X server with a window manager; its DISPLAY goes into $display and
# the X server's process into $xserver.
start_display() {
  local attempt
  step="X server $1"
  # Another X server may take the display number between choosing and binding it: again.
  for attempt in 1 2 3; do
    : >"$work/display-$1"
    exec 3>"$work/display-$1"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >>"$work/xvfb-$1.log" 2>&1 &
    xserver=$!
    exec 3>&-
    poll 20 display_ready "$1" && break
    kill "$xserver" 2>/dev/null || true
  done
  kill -0 "$xserver" 2>/dev/null || fail "Xvfb did not start"
  pids+=($xserver)
  display=":$(head -n1 "$work/display-$1")"
  DISPLAY=$display openbox >"$work/openbox-$1.log" 2>&1 &
  pids+=($!)
  step="window manager $1"
  poll 20 env DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 || fail "openbox did not start"
  # openbox's own log: in the session's home, not the user's.
  poll 10 test -e "$XDG_CACHE_HOME/openbox/openbox.log" || fail "openbox keeps its log outside the session's home"
}
# The X server has written its display number and still runs.
display_ready() { kill -0 "$xserver" 2>/dev/null && test -s "$work/display-$1"; }
start_display main
export DISPLAY=$display

# The server on free loopback ports, and the per-user state of this session only.
export KESTO_ROOT=$work/root
mkdir -p "$KESTO_ROOT"
"$build/server/program/kestoserver" --object-port 0 --odbc-port 0 >"$work/server.log" 2>&1 &
server=$!
pids+=($server)
step="server"
server_port() { sed -n 's/.*object protocol on 127\.0\.0\.1:\([0-9]*\),.*/\1/p' "$work/server.log"; }
poll 30 grep -q "object protocol on" "$work/server.log" || fail "kestoserver did not start"
"$build/platform/automation/kestoregsvr" "$build/objectlib/libKestoObject.so" >/dev/null

# The settings the login window and the printer assignment would keep: this server, user
# DEMO, and every sign kind printing into a PDF file of its own.
out=$work/pdf
mkdir -p "$out"
python3 - "$KESTO_ROOT/registry/HKEY_CURRENT_USER.json" "$(server_port)" "$out" <<'EOF'
import json, os, sys
datei, port, out = sys.argv[1:]
hive = {"format": "kesto-registry-hive", "version": 1, "root": {"keys": [], "name": "", "values": []}}
def key(path):
    node = hive["root"]
    for part in path.split("\\"):
        node = next((k for k in node["keys"] if k["name"] == part), None) or \
            (node["keys"].append({"keys": [], "name": part, "values": []}) or node["keys"][-1])
    return node
base = "Software\\VB and VBA Program Settings\\"
key(base + "Kesto Login\\Login")["values"] = [
    {"name": "Server", "sz": "127.0.0.1"}, {"name": "Port", "sz": port}, {"name": "Name", "sz": "DEMO"}]
key(base + "Vovida\\Einstellungen")["values"] = [{"name": "Plakatart", "sz": "A4N"}]
key(base + "Vovida\\Drucker")["values"] = [
    {"name": k, "sz": "PDF:" + os.path.join(out, k + ".pdf")}
    for k in ("PRTPLA4N", "PRTPLA3N", "PRTPLA4F", "PRTPLA3F", "PRTFLBESCH", "PRTFLSCH", "PRTREGAL", "PRTPERSON")]
os.makedirs(os.path.dirname(datei), exist_ok=True)
json.dump(hive, open(datei, "w"), indent=1)
EOF

window() { { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; } | head -n1; }
has_window() { [ -n "$(window "$1")" ]; }
wait_window() {
  step=$2
  poll "${3:-30}" has_window "$1" || fail "no window \"$1\""
  window "$1"
}
activate() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1"; }
# frame WINDOW: "x y width height" of its frame on the screen. xwininfo gives the inner
# window's place (xdotool counts the frame twice); the frame extents add the title bar.
frame() {
  local g_X g_Y g_WIDTH g_HEIGHT extents left right top bottom
  read -r g_X g_Y g_WIDTH g_HEIGHT < <(xwininfo -id "$1" |
    awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
  echo "$((g_X - left)) $((g_Y - top)) $((g_WIDTH + left + right)) $((g_HEIGHT + top + bottom))"
}
# Every window of the program lies wholly on the screen, its title bar included.
on_screen() {
  local w x y width height
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    read -r x y width height < <(frame "$w")
    if ((x < 0 || y < 0 || x + width > 1920 || y + height > 1080)); then
      fail "\"$(xdotool getwindowname "$w")\" is not wholly on the screen (${width}x${height} at $x,$y)"
    fi
  done
}
# One editor beside the main window: no other window of the program is open, and the
# editor covers no part of the main window with its preview.
beside_preview() {
  local w mx my mw mh ex ey ew eh others=()
  read -r mx my mw mh < <(frame "$main")
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    [ "$w" = "$main" ] || others+=("$w")
  done
  [ "${#others[@]}" -eq 1 ] || fail "${#others[@]} windows beside the main window: $(for w in "${others[@]}"; do printf '"%s" ' "$(xdotool getwindowname "$w")"; done)"
  read -r ex ey ew eh < <(frame "${others[0]}")
  # Frames may share their border pixels: a few pixels are no cover.
  if ((ex + 4 < mx + mw && mx + 4 < ex + ew && ey + 4 < my + mh && my + 4 < ey + eh)); then
    fail "\"$(xdotool getwindowname "${others[0]}")\" (${ew}x${eh} at $ex,$ey) covers the main window (${mw}x${mh} at $mx,$my)"
  fi
}
beside_preview_quiet() { (fail() { exit 1; }; beside_preview) >/dev/null 2>&1; }
gone() { [ -z "$(window "$1")" ]; }
unmapped() { ! xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }
# A menu of the program is open: a window of its own that the window manager does not
# frame (Qt marks a menu as a drop-down only the first time it shows).
menu_open() {
  local w
  for w in $(xdotool search --onlyvisible --class vovida 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q "Override Redirect State: yes" && return 0
  done
  return 1
}
# open_menu KEY: opens a menu of the main window with its Alt key and waits until it shows,
# so that the keys that follow reach it.
open_menu() {
  activate "$main"
  xdotool key "$1"
  poll 10 menu_open || fail "$1 opened no menu"
}
checksum() { xwd -silent -id "$1" 2>/dev/null | md5sum | cut -d' ' -f1; }
changed() { [ "$(checksum "$1")" != "$2" ]; }

# lost_links PORT: connections to the server's PORT that the server has closed and the
# program still holds (CLOSE_WAIT).
lost_links() {
  awk -v port="$(printf ':%04X' "$1")" '$3 ~ port "$" && $4 == "08" {n++} END {print n + 0}' /proc/net/tcp /proc/net/tcp6
}
link_lost() { [ "$(lost_links "$1")" -gt 0 ]; }
link_released() { [ "$(lost_links "$1")" -eq 0 ]; }

# ended PID [NAME]: waits until the program has ended; its exit status goes into $status.
ended() {
  for ((n = 0; n < 150; n++)); do kill -0 "$1" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$1" 2>/dev/null && fail "${2:-vovida} did not end"
  set +e
  wait "$1"
  status=$?
  set -e
}
start_vovida() {
  "$build/app/vovida" >>"$work/vovida.log" 2>&1 &
  vovida=$!
  pids+=($vovida)
}

# Closing the login window with the window manager's Alt+F4 ends the program as "Abbruch".
start_vovida
login=$(wait_window "Ferrix Benutzeranmeldung" "login window")
activate "$login"
xdotool key alt+F4
step="Alt+F4 on the login window"
ended "$vovida"
[ "$status" -eq 0 ] || fail "vovida ended with status $status"

# login: the user comes from the settings, the password is typed; sets $main.
login() {
  local login
  login=$(wait_window "Ferrix Benutzeranmeldung" "login window")
  activate "$login"
  xdotool type --delay 40 demo
  xdotool key Return
  main=$(wait_window "Ferrix Preisplakat" "main window after login" 60)
}
# enter NUMBER: the number typed into the focused editor's Art.-Nr. box, and Enter.
enter() {
  xdotool key ctrl+a
  xdotool type --delay 40 "$1"
  xdotool key Return
}

# An end the user did not choose (SIGTERM, as at shutdown) while an article is queued: the
# program ends in order, and the next start shows the queued article again. The loss of the
# display itself is tested by the program tests, each under an X server of its own.
start_vovida
login
editor=$(wait_window "Vovida Eigenschaften" "poster editor at start-up")
activate "$editor"
before=$(checksum "$main")
enter 100005
step="queued 100005: preview"
poll 20 changed "$main" "$before" || fail "the preview did not change"
kill -TERM "$vovida"
step="SIGTERM"
ended "$vovida"
[ "$status" -eq 0 ] || fail "vovida ended with status $status after SIGTERM"

start_vovida
login
wait_window "Vovida Eigenschaften" "poster editor at start-up" >/dev/null

# Each sign kind in the order of its option, reached with the arrow key from the one before;
# where the editor takes an article number: the number, Enter, a changed preview, a PDF.
kinds=(
  "A4N|Vovida Eigenschaften|100003|PRTPLA4N"
  "A3N|Vovida Eigenschaften||"
  "A4F|Vovida Eigenschaften||"
  "A3F|Vovida Eigenschaften||"
  "A7|Fliesen||"
  "FVK|Fliesen||"
  "SCHILD|Eigenschaften Regalbeschriftung|100021|PRTREGAL"
  "PERS|Eingabe Personalschilder||"
  "AKTION|Aktionskennzeichen||"
  "EIGENBAU|Nahmenseingabe||"
  "AUSFOLGESCHEIN|Eigenschaften Ausfolgeschein||"
  "FRSCHILD|Eigenschaften Freifl|100021|"
)
first=1
for entry in "${kinds[@]}"; do
  IFS='|' read -r code title number printer <<<"$entry"
  step="$code"
  activate "$main"
  before=$(checksum "$main")
  if [ "$first" -eq 1 ]; then
    first=0  # chosen at start-up: the option has the focus, the poster editor is open
  else
    # The next option: chosen by the arrow key, it draws its kind's preview ("Aktionsartikel"
    # draws none) and opens its editor.
    xdotool key Down
    if [ "$code" != "AKTION" ]; then
      step="$code: preview of the kind"
      poll 20 changed "$main" "$before" || fail "the preview did not change"
    fi
  fi
  editor=$(wait_window "$title" "$code: its editor from its option")
  if [ "$code" = "EIGENBAU" ]; then
    activate "$editor"
    xdotool type --delay 40 Sitzungsentwurf
    xdotool key Return
    editor=$(wait_window "Eigenbauplakates" "$code: its editor after the name")
  fi
  step="$code: windows on the screen"
  on_screen
  step="$code: its editor beside the preview"
  poll 10 beside_preview_quiet || beside_preview
  [ -n "$number" ] || continue
  activate "$editor"
  enter "$number"
  step="$code: preview after $number and Enter"
  poll 20 changed "$main" "$before" || fail "the preview did not change"
  [ -n "$printer" ] || continue
  step="$code: printing"
  # Ctrl+P, from the main window and from the editor the user types in.
  if [ "$code" = "A4N" ]; then activate "$main"; else activate "$editor"; fi
  xdotool key ctrl+p
  if [ "$code" = "A4N" ]; then
    # Two queued posters: the program says that they are printed together.
    info=$(wait_window "^Druckinformation$" "$code: the note on several articles")
    activate "$info"
    xdotool key Return
  fi
  dialog=$(wait_window "^Drucken$" "$code: print dialog")
  activate "$dialog"
  xdotool key Return
  pdf="$out/$printer.pdf"
  poll 30 test -s "$pdf" || fail "no PDF $pdf"
  poll 10 pdfinfo "$pdf" >/dev/null 2>&1 || fail "$pdf is no complete PDF"
  pdftotext "$pdf" - | grep -q "$number" || fail "$pdf does not show article $number"
  # The poster queue kept the article of the run that SIGTERM ended.
  if [ "$code" = "A4N" ]; then pdftotext "$pdf" - | grep -q 100005 || fail "$pdf lacks the queued 100005"; fi
done

# The dialogs of the menus: Esc closes each, Enter takes the default of "Info zu Vovida".
# menu_dialog MENU-KEY DOWNS TITLE KEY: opens the menu's entry DOWNS below its first, and
# expects KEY to close the dialog titled TITLE.
menu_dialog() {
  local dialog n
  step="$3: $4"
  open_menu "$1"
  for ((n = 0; n < $2; n++)); do xdotool key Down; done
  xdotool key Return
  dialog=$(wait_window "$3" "$3: opened from the menu")
  activate "$dialog"
  xdotool key "$4"
  poll 10 gone "$3" || fail "$4 did not close \"$3\""
}
menu_dialog alt+d 2 "Windows Drucker Festlegen" Escape
menu_dialog alt+d 3 "Währungsdefinitionen" Escape
menu_dialog alt+s 0 "Schriftartendefinition" Escape
menu_dialog alt+h 0 "Info zu" Return

# The server stops answering (SIGSTOP) under number and Enter: the German question comes
# after the answer wait (5 s) and takes the user's click; giving up is told once and no run
# of boxes follows; the next action is told at once that nothing was sent; once the server
# goes on (SIGCONT) the next number is taken. Then it dies (SIGKILL) and starts again on its
# data: the lost link is told at once and the number after it is taken.
ms() { echo $(($(date +%s%N) / 1000000)); }
no_box() { ! poll "$1" has_window "^Kesto Zugriffsfehler$"; }
# box_clicked: clicks the button at the box's lower right (Abbrechen, or OK) with the mouse.
box_clicked() {
  local box x y width height
  box=$(wait_window "^Kesto Zugriffsfehler$" "$1" "${2:-30}")
  activate "$box"
  read -r x y width height < <(frame "$box")
  xdotool mousemove $((x + width - 60)) $((y + height - 25)) click 1
  # The next box may carry the same title at once: this box's window is what must go.
  poll 10 unmapped "$box" || fail "the click did not close the box"
}
# told_at_once NUMBER WHAT: the number, entered in the editor, is answered by one box within
# 4.5 s (not after the answer wait), which a click closes.
told_at_once() {
  local began
  activate "$editor"
  began=$(ms)
  enter "$1"
  box_clicked "$2" 10
  (($(ms) - began < 4500)) || fail "$2 after $(($(ms) - began)) ms, not at once"
  no_box 3 || fail "more than one box for: $2"
}
# reaches_preview NUMBER: the number, entered in the editor, changes the main window's preview.
reaches_preview() {
  local before
  activate "$editor"
  before=$(checksum "$main")
  enter "$1"
  poll 20 changed "$main" "$before" || fail "the number $1 did not reach the preview"
}
editor=$(window "Eigenschaften Freifl")
step="server stopped"
port=$(server_port)
kill -STOP "$server"
activate "$editor"
began=$(ms)
enter 100003
box_clicked "server stopped: the question within the answer wait"
waited=$(($(ms) - began))
((waited >= 4500 && waited <= 30000)) || fail "the question came after $waited ms, not after the answer wait"
box_clicked "server stopped: giving up told" 10
step="server stopped: no run of boxes after giving up"
no_box 5 || fail "a box followed giving up"
told_at_once 100005 "server stopped: the next action told at once"
step="server continued"
kill -CONT "$server"
reaches_preview 100005
no_box 2 || fail "a box after the server went on"
step="server killed and restarted"
kill -KILL "$server"
wait "$server" 2>/dev/null || true
"$build/server/program/kestoserver" --object-port "$port" --odbc-port 0 >"$work/server-again.log" 2>&1 &
server=$!
pids+=($server)
poll 30 grep -qs "object protocol on" "$work/server-again.log" || fail "kestoserver did not start again"
told_at_once 100003 "server killed: the lost link told"
reaches_preview 100003

# The server goes while the user does nothing: the idle disconnect 30 s later shows no box.
step="server gone, user idle"
before_idle=$({ xdotool search --onlyvisible --name . 2>/dev/null || true; } | wc -l)
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null || true
# The program holds its link until the idle disconnect lets go of it, at most 30 s after
# its last server operation.
poll 10 link_lost "$port" || fail "the program held no link to the server"
poll 60 link_released "$port" || fail "the idle disconnect did not let go of the lost link"
after_idle=$({ xdotool search --onlyvisible --name . 2>/dev/null || true; } | wc -l)
[ "$after_idle" -eq "$before_idle" ] || fail "a window appeared while the user did nothing"

# Quit as a person does: "Datei" > "Beenden".
step="quit"
open_menu alt+d
xdotool key b  # "&Beenden"
ended "$vovida"
[ "$status" -eq 0 ] || fail "vovida ended with status $status"

# kestocontrols where only the object library is registered: it opens and names the list
# control that is missing; the window stays and ends when closed.
step="kestocontrols without its controls"
"$build/controls/demo/kestocontrols" >"$work/kestocontrols.log" 2>&1 &
controls=$!
pids+=($controls)
box=$(wait_window "^kestocontrols$" "kestocontrols: the message on the missing control")
wait_window "Kesto-Steuerelemente" "kestocontrols: its window" >/dev/null
activate "$box"
xdotool key Return
# One message names every missing control.
poll 10 gone "^kestocontrols$" || fail "Enter did not close the message"
kill -0 "$controls" 2>/dev/null || fail "kestocontrols ended: $(tail -n 3 "$work/kestocontrols.log")"
grep -q "„KESTOLIST.KestoListCtrl.1“" "$work/kestocontrols.log" || fail "kestocontrols did not name the list control"
has_window "Kesto-Steuerelemente" || fail "the window of kestocontrols is gone"
activate "$(window "Kesto-Steuerelemente")"
xdotool key alt+F4
step="kestocontrols: Alt+F4"
ended "$controls" kestocontrols
[ "$status" -eq 0 ] || fail "kestocontrols ended with status $status"

echo "session: logged in, opened every sign kind beside the preview, read, previewed and printed with Ctrl+P;"
echo "session: the dialogs closed with Esc and Enter; no box while idle; kestocontrols named its missing controls"
