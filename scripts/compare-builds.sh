#!/usr/bin/env bash
# Shows that a second build of the plug-ins sounds exactly like the baseline build: every compile
# of the DSP library, the core and the targets built on them in the second build carries the
# flags that fix the arithmetic, and a set of patches rendered through the VST3 and the VST2 of
# both builds gives byte-identical WAV files.
#   scripts/compare-builds.sh <baseline build folder> <second build folder>
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
baseline="$1"
second="$2"

# Compile commands of dsp/ and core/ sources, and of every source of a target that can include
# them (the project folder on its include path), the framework's modules of such targets too.
compiles=$(ninja -C "$second" -t commands | grep -E -- " -c " \
    | grep -E -- "( -c $root/(dsp|core)/| -I$root )" || true)
if [ -z "$compiles" ]; then
    echo "no compile commands of the DSP library or the core in $second"
    exit 1
fi
missing_flags=$(awk '!/-ffp-contract=off/ || !/-fno-fast-math/' <<< "$compiles")
if [ -n "$missing_flags" ]; then
    echo "compiled without -ffp-contract=off -fno-fast-math:"
    echo "$missing_flags"
    exit 1
fi
echo "every compile of the DSP library, the core and their targets fixes the arithmetic"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME="$scratch/config"

artefacts=plugin/zarvelin_oru_artefacts/Release
host=tools/zarvelin_host/zarvelin_host_artefacts/Release/zarvelin_host
# name:path in the artefacts folder
formats=("VST3:VST3/Zarvelin Oru.vst3" "VST2:VST/Zarvelin Oru.so")

# Patch n: engine n on LOW and two others on MID and HIGH with their knobs moved, filter type
# n mod 13 with resonance, the compressor and the feedback loop on, a dry share, both modes and
# two sample rates.
patch_settings() {
    local n="$1"
    awk -v n="$n" 'BEGIN {
        printf "--set 27=%.7f --set 28=%.7f --set 29=%.7f", n / 13, ((n + 5) % 14) / 13, ((n + 9) % 14) / 13
        for (knob = 0; knob < 12; ++knob)
            if (knob % 4 != 3)
                printf " --set %d=%.3f", knob, 0.15 + ((knob * 7 + n * 3) % 17) / 20
        printf " --set 30=%.7f --set 12=0.7 --set 13=0.55 --set 16=0.4", (n % 13) / 12
        printf " --set 17=0.3 --set 18=0.2 --set 19=0.3 --set 20=0.85 --set 26=%d", n % 2
        printf " --sample-rate %d", n % 3 == 0 ? 44100 : 48000
    }'
}

differing=0
for n in $(seq 0 13); do
    read -r -a settings <<< "$(patch_settings "$n")"
    for format in "${formats[@]}"; do
        kind="${format%%:*}"
        plugin="${format#*:}"
        for side in baseline second; do
            build="${!side}"
            "$build/$host" "$build/$artefacts/$plugin" "${settings[@]}" --seconds 1.5 \
                --render "$scratch/$side.wav" > "$scratch/log" 2>&1 || { cat "$scratch/log"; exit 1; }
        done
        if ! cmp -s "$scratch/baseline.wav" "$scratch/second.wav"; then
            echo "patch $n through the $kind: the two builds differ"
            differing=$((differing + 1))
        fi
    done
done
if [ "$differing" -ne 0 ]; then
    exit 1
fi
echo "14 patches through the VST3 and the VST2: both builds render byte-identical audio"
