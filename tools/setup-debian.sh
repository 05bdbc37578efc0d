#!/bin/sh
# Installs the Debian packages that building, running and testing Vespra need, without prompts.
# Only packages that are missing are installed; when nothing is missing, nothing is fetched.
# Run as root (or with sudo available).
set -eu

PACKAGES="
build-essential cmake pkg-config
libsdl2-dev libpng-dev libx11-dev libcairo2-dev
libpugixml-dev nlohmann-json3-dev libhwy-dev libcurl4-openssl-dev openssl
libhowardhinnant-date-dev tzdata
libgtest-dev googletest
xvfb xauth x11-apps imagemagick xdotool
hp2xx librsvg2-bin poppler-utils
python3 python3-sgp4 python3-ephem python3-icalendar
python3-skyfield
console-setup-linux
dpkg-dev fakeroot file lintian desktop-file-utils man-db
clang libclang-rt-14-dev llvm clang-format
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    echo "setup-debian.sh: run as root to install:$missing" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y $missing </dev/null
