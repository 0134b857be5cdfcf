#!/usr/bin/env bash
# Builds the libFuzzer targets (clang++, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and runs every target for
# SECONDS each (default 60), all at the same time. Each target keeps its own
# work corpus, log and fault inputs under build-fuzz/. A target goes on after
# a fault, so one run can find several; the script exits non-zero when any
# target found a crash, hang, leak, excess memory or round-trip difference,
# and names each fault input with the reason it fails.
#
#   scripts/fuzz.sh [SECONDS]
#   scripts/fuzz.sh --smoke
#
# --smoke is the test script's short check: every target runs a fixed
# number of inputs from a fixed seed, one process each, from a fresh work
# corpus, so the run is the same on every machine (about 20 seconds each
# here) and a red result always points at a real, repeatable fault.
#
# A timed run also starts every target from its seeds alone: the scenario
# target's work corpus grows to thousands of inputs of up to 1 MB, and
# running them all again at the start would take most of a ten-minute run.
# QUIB_FUZZ_KEEP=1 keeps the work corpora of the last run instead.
#
# Re-run one fault input:  build-fuzz/fuzz/fuzz_mapreader FILE
# (QUIB_FUZZ_DUMP=DIR writes both saves of the scenario target there;
# QUIB_FUZZ_SKIP=Section,... leaves known faulty sections out of its check,
# QUIB_FUZZ_NO_NUL=1 turns NUL bytes of its inputs into spaces.)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
smoke=0
if [ "${1:-}" = "--smoke" ]; then
    smoke=1
    seconds=0
else
    seconds=${1:-60}
fi
. "$root/scripts/deps.sh"
quib_install_missing clang libclang-rt-14-dev

build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DQUIB_FUZZ=ON >/dev/null
cmake --build "$build"

# Seeds of the scenario target: the fixtures of tests/data, the fuzz seeds
# and the found inputs whose faults are fixed (tests/data/fuzz/regressions),
# and the real scenario files of the shared corpus when it is beside the
# tree.
readerSeeds=$(find "$root/tests/data" -mindepth 1 -maxdepth 1 -type d -not -name fuzz | sort | tr '\n' ' ')
readerSeeds+="$root/tests/data/fuzz/regressions"
corpus="$root/../shared/corpus"
[ -d "$corpus" ] || corpus=""

# target, maximum input length, inputs of a smoke run, seed folders beyond
# tests/data/fuzz/<name>.
targets=(
    "inf 65536 10000 $root/data"
    "base64 4096 2000000 "
    "format80 32768 150000 "
    "overlaypack 65536 10000 "
    "tilepacks 65536 15000 "
    "mapreader 1048576 350 $readerSeeds $corpus"
    "cliptext 65536 3000 "
)

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

declare -A pids
for entry in "${targets[@]}"; do
    read -r name maxlen smokeRuns extra <<<"$entry"
    work="$build/corpus/$name"
    artifacts="$build/artifacts/$name"
    rm -rf "$artifacts"
    if [ "$smoke" = 1 ] || [ "${QUIB_FUZZ_KEEP:-0}" != 1 ]; then
        rm -rf "$work"
    fi
    mkdir -p "$work" "$artifacts" "$build/logs"
    own="$root/tests/data/fuzz/$name"
    [ -d "$own" ] || own=""
    dict=()
    [ -f "$root/fuzz/$name.dict" ] && dict=(-dict="$root/fuzz/$name.dict")
    # shellcheck disable=SC2086 # own and extra are lists of folders
    if [ "$smoke" = 1 ]; then
        mode=(-seed=1 -runs="$smokeRuns")
    else
        mode=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -max_total_time="$seconds")
    fi
    "$build/fuzz/fuzz_$name" "${mode[@]}" -max_len="$maxlen" -timeout=30 -rss_limit_mb=4096 \
        -artifact_prefix="$artifacts/" "${dict[@]}" "$work" $own $extra >"$build/logs/$name.log" 2>&1 &
    pids[$name]=$!
done

status=0
for entry in "${targets[@]}"; do
    read -r name _ <<<"$entry"
    log="$build/logs/$name.log"
    wait "${pids[$name]}" || { status=1; echo "fuzz_$name: ended with an error (log $log)"; }
    runs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
    faults=("$build/artifacts/$name"/*)
    [ -e "${faults[0]}" ] || faults=()
    echo "fuzz_$name: ${runs:-0} runs, ${#faults[@]} fault inputs (log $log)"
    for f in "${faults[@]}"; do
        status=1
        reason=$(timeout 60 "$build/fuzz/fuzz_$name" -timeout=30 -rss_limit_mb=4096 "$f" 2>&1 |
                 grep -m1 -E 'round trip|changed|differs|ERROR:|runtime error|Timeout|out-of-memory' || true)
        echo "  $f: ${reason:-see log}"
    done
done
exit $status
