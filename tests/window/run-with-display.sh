#!/usr/bin/env bash
# Runs a command on a virtual X server of its own:
#   run-with-display.sh [--screen WxH] [--window-manager] COMMAND...
# The server takes a free display number from 100 up (never :0, which JUCE
# programs use when DISPLAY is unset, so other tests running meanwhile never
# reach it); Xvfb's lock file settles a race between parallel runs. The screen
# is large enough for the biggest plug-in window and its menus, unless a test
# asks for a size of its own. With --window-manager, openbox manages the
# server's windows, as on a person's desktop, and the command sees
# YND_WINDOW_MANAGER=openbox; it is stopped when the command ends.
set -uo pipefail
command -v Xvfb > /dev/null || { echo "Xvfb is missing (scripts/setup.sh installs it)"; exit 1; }

screen="2200x1400"
manager=false
while [ $# -gt 0 ]; do
    case "$1" in
        --screen)
            [[ "${2:-}" =~ ^[0-9]+x[0-9]+$ ]] || { echo "--screen takes WIDTHxHEIGHT"; exit 1; }
            screen="$2"
            shift 2 ;;
        --window-manager)
            command -v openbox > /dev/null || { echo "openbox is missing (scripts/setup.sh installs it)"; exit 1; }
            manager=true
            shift ;;
        *) break ;;
    esac
done

work="$(mktemp -d)"
server=""
wm=""
stop() {
    [ -n "$wm" ] && { kill "$wm" 2> /dev/null; wait "$wm" 2> /dev/null; }
    [ -n "$server" ] && { kill "$server" 2> /dev/null; wait "$server" 2> /dev/null; }
    rm -rf "$work"
}
trap stop EXIT

# Starts openbox on the display and waits until it has taken the screen over.
start_manager() {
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
    Xvfb ":$number" -screen 0 "${screen}x24" -nolisten tcp > "$work/xvfb.log" 2>&1 &
    server=$!
    for _ in $(seq 100); do
        [ -S "/tmp/.X11-unix/X$number" ] && break
        kill -0 "$server" 2> /dev/null || break
        sleep 0.05
    done
    if kill -0 "$server" 2> /dev/null && [ -S "/tmp/.X11-unix/X$number" ]; then
        if $manager; then
            start_manager ":$number" || exit 1
            DISPLAY=":$number" YND_WINDOW_MANAGER=openbox "$@"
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
