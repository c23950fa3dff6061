#!/usr/bin/env bash
# Runs a command on a virtual X server of its own: run-with-display.sh [--openbox] COMMAND...
# With --openbox the openbox window manager runs on that server first, and the
# command sees YND_WINDOW_MANAGER=openbox; it is stopped when the command ends.
# The server takes a free display number from 100 up (never :0, which JUCE
# programs use when DISPLAY is unset, so other tests running meanwhile never
# reach it); Xvfb's lock file settles a race between parallel runs. The screen
# is large enough for the biggest plug-in window and its menus.
set -uo pipefail
command -v Xvfb > /dev/null || { echo "Xvfb is missing (scripts/setup.sh installs it)"; exit 1; }

manager=""
if [ "${1:-}" = "--openbox" ]; then
    command -v openbox > /dev/null || { echo "openbox is missing (scripts/setup.sh installs it)"; exit 1; }
    manager=openbox
    shift
fi

work="$(mktemp -d)"
server=""
wm=""
stop() { [ -n "$1" ] && { kill "$1" 2> /dev/null; wait "$1" 2> /dev/null; }; }
trap 'stop "$wm"; stop "$server"; rm -rf "$work"' EXIT

# Starts openbox on the display and waits until it has taken the screen over.
start_openbox() {
    DISPLAY="$1" openbox --sm-disable --startup "touch $work/wm-ready" > "$work/wm.log" 2>&1 &
    wm=$!
    for _ in $(seq 200); do
        [ -e "$work/wm-ready" ] && return 0
        kill -0 "$wm" 2> /dev/null || break
        sleep 0.05
    done
    cat "$work/wm.log"
    echo "openbox did not start"
    return 1
}

number=$((100 + RANDOM % 400))
for _ in $(seq 50); do
    number=$((number + 1))
    [ -e "/tmp/.X$number-lock" ] && continue
    Xvfb ":$number" -screen 0 2200x1400x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
    server=$!
    for _ in $(seq 100); do
        [ -S "/tmp/.X11-unix/X$number" ] && break
        kill -0 "$server" 2> /dev/null || break
        sleep 0.05
    done
    if kill -0 "$server" 2> /dev/null && [ -S "/tmp/.X11-unix/X$number" ]; then
        if [ -n "$manager" ]; then
            start_openbox ":$number" || exit 1
            DISPLAY=":$number" YND_WINDOW_MANAGER="$manager" "$@"
        else
            DISPLAY=":$number" env -u YND_WINDOW_MANAGER "$@"
        fi
        exit $?
    fi
    wait "$server" 2> /dev/null
    server=""
done
cat "$work/xvfb.log"
echo "no virtual X server could be started"
exit 1
