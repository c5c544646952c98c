#!/usr/bin/env bash
# Runs a command with a virtual X display and a window manager, both stopped when it ends:
#   scripts/with-display.sh <command> [arguments...]
set -euo pipefail

display_number=$((90 + RANDOM % 900))
while [ -e "/tmp/.X11-unix/X$display_number" ] || [ -e "/tmp/.X$display_number-lock" ]; do
    display_number=$((display_number + 1))
done
export DISPLAY=":$display_number"

Xvfb "$DISPLAY" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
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

"$@"
