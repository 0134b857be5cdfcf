#!/usr/bin/env bash
# Starts the editor under a virtual X screen of 1920 x 1080 with FILE open
# and saves a picture of the whole screen to OUT.png.
#   scripts/screenshot.sh FILE OUT.png
# QUIB_BUILD names the build folder (default build/); QUIB_WAIT the seconds
# to wait for the window (default 5).
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: scripts/screenshot.sh FILE OUT.png" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
file=$(realpath "$1")
out=$(realpath -m "$2")
[ -r "$file" ] || { echo "cannot read $1" >&2; exit 1; }
. "$root/scripts/deps.sh"
quib_install_missing xvfb imagemagick

build=$(realpath -m "${QUIB_BUILD:-$root/build}")
if [ ! -x "$build/quib" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIB_TESTS=OFF -DQUIB_BENCH=OFF >/dev/null
    cmake --build "$build" --target quib runfolder
fi

# A free display number.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
editor=
cleanup() {
    [ -n "$editor" ] && kill "$editor" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done

(cd "$build/run" && DISPLAY=":$display" QT_QPA_PLATFORM=xcb exec "$build/quib" "$file") >"${TMPDIR:-/tmp}/quib-screenshot.log" 2>&1 &
editor=$!
sleep "${QUIB_WAIT:-5}"
kill -0 "$editor" 2>/dev/null || { echo "the editor ended before the screenshot" >&2; exit 1; }
DISPLAY=":$display" import -window root "$out"
echo "$out"
