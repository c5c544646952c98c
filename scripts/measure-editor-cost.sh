#!/usr/bin/env bash
# Measures the editor's cost through the built plug-ins in real windows (run by hand, not a test):
#   scripts/measure-editor-cost.sh [build folder] [seconds per phase] [plug-in]
# For the VST3 and the VST2 (or the one plug-in given), at 700x600 and 2100x1800: the processor
# time of the message thread and of the X server while the editor shows with silence, shows with
# audio playing and is hidden, and the images painted into windows in each phase. Starts its own
# virtual display, large enough for the biggest window, with a window manager.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
seconds="${2:-10}"
tool="$build/tools/editor_cost/zarvelin_editor_cost_artefacts/Release/zarvelin_editor_cost"
artefacts="$build/plugin/zarvelin_oru_artefacts/Release"
if [ $# -ge 3 ]; then
    plugins=("$3")
else
    plugins=("$artefacts/VST3/Zarvelin Oru.vst3" "$artefacts/VST/Zarvelin Oru.so")
fi

display_number=$((90 + RANDOM % 900))
while [ -e "/tmp/.X11-unix/X$display_number" ] || [ -e "/tmp/.X$display_number-lock" ]; do
    display_number=$((display_number + 1))
done
export DISPLAY=":$display_number"
Xvfb "$DISPLAY" -screen 0 2560x2048x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
wm_pid=""
trap 'kill ${wm_pid:+"$wm_pid"} "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$display_number" ] && break
    sleep 0.05
done
matchbox-window-manager -use_titlebar no >/dev/null 2>&1 &
wm_pid=$!
sleep 0.3

config_home="$(mktemp -d)"
trap 'kill ${wm_pid:+"$wm_pid"} "$xvfb_pid" 2>/dev/null || true; rm -rf "$config_home"' EXIT
for plugin in "${plugins[@]}"; do
    XDG_CONFIG_HOME="$config_home" "$tool" "$plugin" --seconds "$seconds" --x-server-pid "$xvfb_pid"
done
