#!/usr/bin/env bash
# Builds everything from a clean tree and runs every test: the Release build with all tests,
# then the DSP tests under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"

jobs="$(nproc)"
build_and_test() {
    local dir="$1" label="$2"; shift 2
    rm -rf "$dir"
    cmake -S "$root" -B "$dir" -G Ninja -DZARVELIN_WERROR=ON "$@"
    cmake --build "$dir" --parallel "$jobs"
    (cd "$dir" && ctest --output-on-failure --parallel "$jobs" ${label:+-L "$label"})
}

build_and_test "$root/build/release" "" -DCMAKE_BUILD_TYPE=Release
build_and_test "$root/build/asan" "dsp" -DCMAKE_BUILD_TYPE=Debug \
    -DZARVELIN_SANITIZE=address,undefined,float-cast-overflow -DZARVELIN_BUILD_BENCHMARKS=OFF -DZARVELIN_WITH_JUCE=OFF
