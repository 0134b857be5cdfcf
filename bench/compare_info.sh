#!/usr/bin/env bash
# `quib-tool info` against a small program that reads the same file and
# tokenizes it with libinih (bench/inih_tokenize.cpp), both as whole
# processes under hyperfine, run in the release build's run folder as a
# user would run the tool; one line per map.
#
#   bench/compare_info.sh [MAP...]
#
# Without maps: every map of the shared corpus. Builds build-rel (Release)
# first. The aim: quib-tool at most 1.2 times the tokenizer's mean on every
# map (the ratio of the medians beside it, steadier on a loaded machine).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
quib_install_missing hyperfine
build="$root/build-rel"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target quib-tool inih_tokenize runfolder >/dev/null
maps=("$@")
if [ ${#maps[@]} -eq 0 ]; then
    mapfile -t maps < <(find "$root/../shared/corpus" -maxdepth 1 -type f \( -name '*.map' -o -name '*.mpr' \) | sort)
fi
[ ${#maps[@]} -gt 0 ] || { echo "no map to measure (give one)" >&2; exit 1; }
json=$(mktemp)
trap 'rm -f "$json"' EXIT
cd "$build/run"
for map in "${maps[@]}"; do
    [ -f "$map" ] || { echo "no such map: $map" >&2; exit 1; }
    hyperfine -N --warmup 10 --runs 100 --export-json "$json" \
        -n inih "$build/bench/inih_tokenize $map" \
        -n quib-tool "$build/quib-tool info $map" >/dev/null
    python3 - "$json" "$map" <<'PY'
import json, os, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
ratio = r["quib-tool"]["mean"] / r["inih"]["mean"]
median = r["quib-tool"]["median"] / r["inih"]["median"]
name = os.path.basename(sys.argv[2])
print(f"{name:28} quib-tool info / inih tokenize: {ratio:.2f} "
      f"({r['quib-tool']['mean'] * 1e3:.2f} / {r['inih']['mean'] * 1e3:.2f} ms; aim at most 1.2), "
      f"medians {median:.2f}")
PY
done
