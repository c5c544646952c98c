#!/usr/bin/env bash
# Runs a command with a virtual X display and a window manager, both stopped when it ends:
#   scripts/with-display.sh <command> [arguments...]
# Stops with a message, before running the command, when either does not come up.
set -euo pipefail

fail() {
    echo "with-display.sh: $*" >&2
    exit 1
}

for tool in Xvfb matchbox-window-manager xprop; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done

scratch="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
# Waits for both to end, so that the next display started does not lose its socket to this one's exit.
trap 'kill ${wm_pid:+"$wm_pid"} ${xvfb_pid:+"$xvfb_pid"} 2>/dev/null || true; wait; rm -rf "$scratch"' EXIT

# wait_until <seconds> <pid> <command...>: true once the command succeeds, false when the
# process <pid> ends first or the time runs out.
wait_until() {
    local deadline=$((SECONDS + $1)) pid="$2"
    shift 2
    until "$@"; do
        kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.02
    done
}

# Xvfb picks a free display itself and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
display_up() {
    local number
    number="$(tr -d '[:space:]' < "$scratch/display")"
    [ -n "$number" ] && DISPLAY=":$number" xprop -root >/dev/null 2>&1
}
wait_until 10 "$xvfb_pid" display_up ||
    fail "Xvfb did not start: $(tail -n 5 "$scratch/xvfb.log")"
export DISPLAY=":$(tr -d '[:space:]' < "$scratch/display")"

# The window manager is up once it names its window on the root window (EWMH).
matchbox-window-manager -use_titlebar no >"$scratch/wm.log" 2>&1 &
wm_pid=$!
manager_up() { [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id"* ]]; }
wait_until 10 "$wm_pid" manager_up ||
    fail "the window manager did not come up on $DISPLAY: $(tail -n 5 "$scratch/wm.log")"

"$@"
