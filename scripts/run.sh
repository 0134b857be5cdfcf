#!/usr/bin/env bash
# Installs what is missing, builds Quib, assembles the run folder
# (build/run: Quib.inf and gfx/) and starts the editor in it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
quib_install_missing

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIB_TESTS=OFF -DQUIB_BENCH=OFF >/dev/null
cmake --build "$build" --target quib quib-tool runfolder
# A file to open is named from where the script was started.
args=()
for a in "$@"; do args+=("$(realpath -m -- "$a")"); done
cd "$build/run"
exec "$build/quib" "${args[@]}"
