#!/usr/bin/env bash
# Builds the libFuzzer targets (clang++, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and runs every target for
# SECONDS each (default 60), all at the same time. Each target keeps its own
# work corpus, crash artifacts and log under build-fuzz/. Exits non-zero when
# any target found a crash, hang, leak or round-trip difference.
#
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
. "$root/scripts/deps.sh"
quib_install_missing clang libclang-rt-14-dev

build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DQUIB_FUZZ=ON >/dev/null
cmake --build "$build"

# Real scenario files from the shared corpus, when it is beside the tree.
corpus="$root/../shared/corpus"
[ -d "$corpus" ] || corpus=""

# target, maximum input length, seed folders (beyond its own regressions).
targets=(
    "fuzz_inf 65536 $root/data"
    "fuzz_base64 4096"
    "fuzz_format80 32768"
    "fuzz_mapreader 1048576 $root/tests/data $corpus"
)

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

declare -A pids
for entry in "${targets[@]}"; do
    read -r name maxlen seeds <<<"$entry"
    short=${name#fuzz_}
    work="$build/corpus/$short"
    artifacts="$build/artifacts/$short"
    mkdir -p "$work" "$artifacts" "$build/logs"
    dict=()
    [ -f "$root/fuzz/$short.dict" ] && dict=(-dict="$root/fuzz/$short.dict")
    # shellcheck disable=SC2086 # seeds is a list of folders
    "$build/fuzz/$name" -max_total_time="$seconds" -max_len="$maxlen" -timeout=30 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "${dict[@]}" \
        "$work" "$root/tests/data/fuzz/$short" $seeds >"$build/logs/$short.log" 2>&1 &
    pids[$name]=$!
done

status=0
for entry in "${targets[@]}"; do
    read -r name _ <<<"$entry"
    short=${name#fuzz_}
    log="$build/logs/$short.log"
    if wait "${pids[$name]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
        echo "$name: ${runs:-?} runs, no faults"
    else
        status=1
        echo "$name: FAULT (log $log, input under $build/artifacts/$short/)"
        grep -E "ERROR:|SUMMARY:|round trip|Test unit written|runtime error" "$log" | head -20 || true
    fi
done
exit $status
