#!/usr/bin/env bash
# Builds everything from a clean tree and runs every test: the Release build with all tests
# (unit, editor, end-to-end through the built plug-ins and their windows), a -march=x86-64-v3
# build whose DSP tests, golden renders and rendered patches must match the first build exactly,
# the DSP tests and then the core and editor tests and the plug-ins' windows under
# AddressSanitizer and UndefinedBehaviorSanitizer, the processor's concurrency test under
# ThreadSanitizer, and each fuzz target for a short time. Tests run with a virtual display.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"

# ZARVELIN_JOBS: parallel compiles and tests (default: one per processor).
jobs="${ZARVELIN_JOBS:-$(nproc)}"

# Every build compiles through ccache with one cache in build/, so a unit that two targets of a
# build compile alike is compiled once. The build folders themselves start empty.
export CCACHE_DIR="$root/build/ccache" CCACHE_BASEDIR="$root"
launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
ccache --zero-stats >/dev/null

# build_and_test <dir> <ctest label or ""> <targets or ""> <cmake options...>
# The tests run with the variables in test_environment set.
test_environment=()
build_and_test() {
    local dir="$1" label="$2" targets="$3"; shift 3
    rm -rf "$dir"
    cmake -S "$root" -B "$dir" -G Ninja -DZARVELIN_WERROR=ON "${launcher[@]}" "$@"
    # shellcheck disable=SC2086
    cmake --build "$dir" --parallel "$jobs" ${targets:+--target $targets}
    (cd "$dir" && env "${test_environment[@]}" "$root/scripts/with-display.sh" ctest --output-on-failure --parallel "$jobs" ${label:+-L "$label"})
}

build_and_test "$root/build/release" "" "" -DCMAKE_BUILD_TYPE=Release

# The sound must not depend on the compiler flags: a second Release build with -march=x86-64-v3
# added (which lets the compiler fuse multiply-adds) passes the DSP tests and the golden renders
# (hashes made by the baseline build) and renders patches through its plug-ins byte-identical to
# the baseline build's. It needs a processor with the x86-64-v3 features.
v3_features=(avx2 fma bmi2 movbe)
v3_missing=()
for feature in "${v3_features[@]}"; do
    grep -qw "$feature" /proc/cpuinfo || v3_missing+=("$feature")
done
if [ ${#v3_missing[@]} -eq 0 ]; then
    build_and_test "$root/build/v3" "dsp|golden" \
        "dsp_test_binaries golden_render_tests zarvelin_oru_VST3 zarvelin_oru_VST zarvelin_host" \
        -DCMAKE_BUILD_TYPE=Release -DZARVELIN_BUILD_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS=-march=x86-64-v3
    "$root/scripts/with-display.sh" "$root/scripts/compare-builds.sh" "$root/build/release" "$root/build/v3"
else
    echo "SKIPPED the -march=x86-64-v3 comparison: this processor lacks ${v3_missing[*]}"
fi

build_and_test "$root/build/asan" "dsp" "" -DCMAKE_BUILD_TYPE=Debug \
    -DZARVELIN_SANITIZE=address,undefined,float-cast-overflow \
    -DZARVELIN_BUILD_BENCHMARKS=OFF -DZARVELIN_WITH_JUCE=OFF

# The framework loads and unloads X libraries at run time, which LeakSanitizer would report as
# leaks: they are loaded up front instead; what libX11 itself keeps is in tests/lsan-suppressions.txt.
x_libraries=$(for library in libX11.so.6 libXext.so.6 libXrandr.so.2 libXinerama.so.1 libXcursor.so.1 \
                             libXrender.so.1 libXfixes.so.3; do
                  ldconfig -p | awk -v name="$library" '$1 == name { print $NF; exit }'
              done | paste -sd:)
plugin_targets="core_tests core_concurrency_tests golden_render_tests factory_preset_sound_tests fuzz_corpus_tests
                editor_look_tests editor_widget_tests editor_window_tests editor_painting_tests browser_tests
                browser_dialog_tests editor_display_tests e2e_editor_tests"
test_environment=(ASAN_OPTIONS="verify_asan_link_order=0:detect_leaks=1" LD_PRELOAD="$x_libraries"
                  LSAN_OPTIONS="suppressions=$root/tests/lsan-suppressions.txt")
build_and_test "$root/build/asan-plugin" "core|editor" "$plugin_targets" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZARVELIN_SANITIZE=address,undefined -DZARVELIN_BUILD_BENCHMARKS=OFF

test_environment=(TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1")
build_and_test "$root/build/tsan" "tsan" "core_concurrency_tests" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZARVELIN_SANITIZE=thread -DZARVELIN_BUILD_BENCHMARKS=OFF

# The fuzz targets, built by clang in a folder of their own (only the targets), each run for 30 s
# from its checked-in corpus; the builds above already replay every corpus file as a test.
fuzz_build="$root/build/fuzz"
rm -rf "$fuzz_build"
cmake -S "$root" -B "$fuzz_build" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZARVELIN_SANITIZE=address,undefined \
    -DZARVELIN_BUILD_FUZZERS=ON -DZARVELIN_BUILD_BENCHMARKS=OFF
cmake --build "$fuzz_build" --parallel "$jobs" --target fuzzers
"$root/scripts/fuzz.sh" 30 "$fuzz_build"
ccache --show-stats
