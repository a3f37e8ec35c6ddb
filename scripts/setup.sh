#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent: apt-get update runs only
# when something is missing, and nothing is installed twice. While another apt holds the
# package system it waits, at most KESTO_APT_LOCK_WAIT_S seconds (default 600).
# Usage: scripts/setup.sh
case "${1:-}" in -h | --help) sed -n '/^#!/d; /^#/!q; s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  lld  # links the large test programs fast
  clang-format  # the one style of the sources (scripts/check-format.sh)
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev
  libsqlite3-dev
  libasio-dev  # standalone Asio: the server's event loop
  unixodbc unixodbc-dev odbcinst python3-pyodbc
  python3-hypothesis  # the generated differential test of the ODBC driver (server/odbc/e2e)
  libsqliteodbc  # SQLite's own ODBC driver: the reference of bench/odbc_bench
  libzint-dev nlohmann-json3-dev libjpeg-dev libhyphen-dev hyphen-de
  fonts-liberation2 fonts-dejavu-core fonts-urw-base35 fontconfig qt6-translations-l10n
  poppler-utils xvfb xauth
  librapidcheck-dev wngerman  # generated tests: RapidCheck, and German words of real length
  fis-gtm-7.0  # its M routines are the language service's colouring corpus (Modules/KestoZentrel/tests)
  openbox xdotool x11-apps x11-utils
  xclip  # pasting into the real program under Xvfb (a clipboard owner for the session)
)

# Installed means unpacked and configured; a package whose triggers are still to run (another
# apt is at work) is installed too.
declare -A installed=()
while read -r package; do
  installed[$package]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  awk '$3 == "ok" && $4 ~ /^(installed|triggers-pending|triggers-awaited)$/ { print $1 }')

missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

# Another apt (an unattended upgrade, a second setup) may hold the package system: wait for
# it, at most this long, instead of failing.
lock_wait_s=${KESTO_APT_LOCK_WAIT_S:-600}
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$lock_wait_s" "$@"; }

# apt-get update does not wait for the lock of the package lists: it is tried again while
# another apt holds it.
update() {
  local deadline=$((SECONDS + lock_wait_s)) out
  until out=$(apt_get update -qq 2>&1); do
    if ! grep -q "Could not get lock" <<<"$out" || [ "$SECONDS" -ge "$deadline" ]; then
      echo "$out" >&2
      return 1
    fi
    sleep 1
  done
  [ -z "$out" ] || echo "$out"
}

echo "setup: installing ${missing[*]}"
update
apt_get install -y -qq --no-install-recommends "${missing[@]}"
