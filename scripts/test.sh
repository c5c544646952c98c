#!/usr/bin/env bash
# Builds everything from a clean tree and runs every test: the Release build with all tests
# (unit, end-to-end through the built plug-ins), the DSP tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the processor's concurrency test under ThreadSanitizer.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"

jobs="$(nproc)"

# build_and_test <dir> <ctest label or ""> <targets or ""> <cmake options...>
build_and_test() {
    local dir="$1" label="$2" targets="$3"; shift 3
    rm -rf "$dir"
    cmake -S "$root" -B "$dir" -G Ninja -DZARVELIN_WERROR=ON "$@"
    # shellcheck disable=SC2086
    cmake --build "$dir" --parallel "$jobs" ${targets:+--target $targets}
    (cd "$dir" && ctest --output-on-failure --parallel "$jobs" ${label:+-L "$label"})
}

build_and_test "$root/build/release" "" "" -DCMAKE_BUILD_TYPE=Release

build_and_test "$root/build/asan" "dsp" "" -DCMAKE_BUILD_TYPE=Debug \
    -DZARVELIN_SANITIZE=address,undefined,float-cast-overflow \
    -DZARVELIN_BUILD_BENCHMARKS=OFF -DZARVELIN_WITH_JUCE=OFF

TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
build_and_test "$root/build/tsan" "tsan" "core_concurrency_tests" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZARVELIN_SANITIZE=thread -DZARVELIN_BUILD_BENCHMARKS=OFF
