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
# Copy beside the target, then rename over it: a host that has the old plug-in loaded keeps its
# mapping of the old file instead of seeing it rewritten under it.
staging="$(mktemp -d "$vst3_dir/.zarvelin-install.XXXXXX")"
cp -R "$artefacts/VST3/Zarvelin Oru.vst3" "$staging/"
rm -rf "$vst3_dir/Zarvelin Oru.vst3"
mv "$staging/Zarvelin Oru.vst3" "$vst3_dir/"
rmdir "$staging"
for file in "Zarvelin Oru.so" "Zarvelin Oru.vstxml"; do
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
