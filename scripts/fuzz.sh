#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build (default build/fuzz) at once, each for the given number
# of seconds, starting from its checked-in corpus (tests/fuzz/corpus/<target>). New inputs go to a
# scratch folder; crash, leak and timeout files are written into the folder the script runs from.
# Exits non-zero when any target found something.
#   scripts/fuzz.sh <seconds> [build folder] [extra libFuzzer options...]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:?seconds per target}"
build="${2:-$root/build/fuzz}"
shift $(( $# >= 2 ? 2 : 1 ))

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

pids=()
targets=()
for corpus in "$root"/tests/fuzz/corpus/*/; do
    target="$(basename "$corpus")"
    mkdir -p "$scratch/$target"
    "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=3072 \
        -print_final_stats=1 "$@" "$scratch/$target" "$corpus" > "$scratch/$target.log" 2>&1 &
    pids+=("$!")
    targets+=("$target")
done

status=0
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
        result=passed
    else
        result=FAILED
        status=1
    fi
    runs="$(grep -oE '^#[0-9]+' "$scratch/${targets[$i]}.log" | tail -n 1 | tr -d '#' || true)"
    echo "fuzz_${targets[$i]}: $result, ${runs:-?} runs in ${seconds} s"
    if [ "$result" = FAILED ]; then
        tail -n 60 "$scratch/${targets[$i]}.log"
    fi
done
exit "$status"
