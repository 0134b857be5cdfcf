#!/usr/bin/env bash
# `quib-tool info` on the largest map of the shared corpus against a small
# program that reads the same file and tokenizes it with libinih
# (bench/inih_tokenize.cpp), both as whole processes under hyperfine, run
# in the release build's run folder as a user would run the tool.
#
#   bench/compare_info.sh [MAP]
#
# Builds build-rel (Release) first. The aim: quib-tool at most 1.2 times
# the tokenizer's mean.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
quib_install_missing hyperfine
build="$root/build-rel"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target quib-tool inih_tokenize runfolder >/dev/null
largest() {
    find "$root/../shared/corpus" -maxdepth 1 -type f \( -name '*.map' -o -name '*.mpr' \) -printf '%s %p\n' 2>/dev/null |
        sort -n | tail -1 | cut -d' ' -f2-
}
map=${1:-$(largest)}
[ -f "$map" ] || { echo "no map to measure (give one)" >&2; exit 1; }
json=$(mktemp)
trap 'rm -f "$json"' EXIT
cd "$build/run"
hyperfine -N --warmup 10 --runs 100 --export-json "$json" \
    -n inih "$build/bench/inih_tokenize $map" \
    -n quib-tool "$build/quib-tool info $map"
python3 - "$json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
ratio = r["quib-tool"]["mean"] / r["inih"]["mean"]
print(f"quib-tool info / inih tokenize: {ratio:.2f} (aim at most 1.2)")
PY
