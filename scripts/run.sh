#!/usr/bin/env bash
# Installs what is missing, builds the plug-ins in Release, installs them into ~/.vst3 and ~/.vst
# and renders the built-in demo signal through the installed VST3.
# ZARVELIN_BUILD_DIR chooses another build folder (default build/release).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZARVELIN_BUILD_DIR:-$root/build/release}"
"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)" --target zarvelin_oru_VST3 zarvelin_oru_VST zarvelin_host

artefacts="$build/plugin/zarvelin_oru_artefacts/Release"
vst3_dir="$HOME/.vst3"
vst2_dir="$HOME/.vst"
mkdir -p "$vst3_dir" "$vst2_dir"
# Copy beside the target, then rename into place: a host that has the old plug-in loaded keeps its
# mapping of the old files instead of seeing them rewritten under it. A directory cannot be renamed
# over a full one, so the old bundle is first renamed into the staging folder (and back if the new
# one cannot take its place). Whatever fails, the staging folder and the copies go.
staging="$(mktemp -d "$vst3_dir/.zarvelin-install.XXXXXX")"
vst2_copies=()
trap 'rm -rf "$staging" "${vst2_copies[@]}"' EXIT
bundle="$vst3_dir/Zarvelin Oru.vst3"
cp -R "$artefacts/VST3/Zarvelin Oru.vst3" "$staging/new"
if [ -e "$bundle" ]; then
    mv -T "$bundle" "$staging/old"
fi
if ! mv -T "$staging/new" "$bundle"; then
    [ ! -e "$staging/old" ] || mv -T "$staging/old" "$bundle"
    exit 1
fi
for file in "Zarvelin Oru.so" "Zarvelin Oru.vstxml"; do
    vst2_copies+=("$vst2_dir/.$file.new")
    cp "$artefacts/VST/$file" "$vst2_dir/.$file.new"
    mv -f "$vst2_dir/.$file.new" "$vst2_dir/$file"
done
echo "Installed $vst3_dir/Zarvelin Oru.vst3"
echo "Installed $vst2_dir/Zarvelin Oru.so"

# DISTORT on the MID band and TUBE CLIP on the HIGH band, first knobs at half, OUTPUT -6 dB.
output="$build/zarvelin-oru-demo.wav"
"$build/tools/zarvelin_host/zarvelin_host_artefacts/Release/zarvelin_host" "$vst3_dir/Zarvelin Oru.vst3" \
    --set 28=0.2307692 --set 4=0.5 \
    --set 29=0.9230769 --set 8=0.5 \
    --set 15=0.8181818 \
    --render "$output"
echo "Rendered the demo signal through the installed VST3: $output"
