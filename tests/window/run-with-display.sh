#!/usr/bin/env bash
# Runs a command on a virtual X server of its own: run-with-display.sh COMMAND...
# The server takes a free display number from 100 up (never :0, which JUCE
# programs use when DISPLAY is unset, so other tests running meanwhile never
# reach it); Xvfb's lock file settles a race between parallel runs. The screen
# is large enough for the biggest plug-in window and its menus.
set -uo pipefail
command -v Xvfb > /dev/null || { echo "Xvfb is missing (scripts/setup.sh installs it)"; exit 1; }

work="$(mktemp -d)"
server=""
trap '[ -n "$server" ] && { kill "$server" 2> /dev/null; wait "$server" 2> /dev/null; }; rm -rf "$work"' EXIT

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
        DISPLAY=":$number" "$@"
        exit $?
    fi
    wait "$server" 2> /dev/null
    server=""
done
cat "$work/xvfb.log"
echo "no virtual X server could be started"
exit 1
