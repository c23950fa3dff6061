#!/usr/bin/env bash
# Runs a command on a virtual X server of its own: run-with-display.sh COMMAND...
# Xvfb picks a free display number itself, so parallel test runs never collide.
# The screen is large enough for the biggest plug-in window plus its menus.
set -uo pipefail
command -v Xvfb > /dev/null || { echo "Xvfb is missing (scripts/setup.sh installs it)"; exit 1; }

work="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 2200x1400x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
server=$!
trap 'kill "$server" 2> /dev/null; wait "$server" 2> /dev/null; rm -rf "$work"' EXIT

for _ in $(seq 200); do
    grep -q '[0-9]' "$work/display" 2> /dev/null && break
    kill -0 "$server" 2> /dev/null || { cat "$work/xvfb.log"; echo "Xvfb did not start"; exit 1; }
    sleep 0.05
done
grep -q '[0-9]' "$work/display" || { echo "Xvfb gave no display number"; exit 1; }

DISPLAY=":$(head -n 1 "$work/display")" "$@"
