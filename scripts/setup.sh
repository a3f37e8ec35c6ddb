#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent: apt-get update runs only
# when something is missing, and nothing is installed twice.
# Usage: scripts/setup.sh
case "${1:-}" in -h | --help) sed -n '/^#!/d; /^#/!q; s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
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

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "setup: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
