#!/usr/bin/env bash
# Sets up, builds and runs every test: the release suite (unit, host-level and
# audio tests), the AddressSanitizer suite with the fuzz targets, and the
# ThreadSanitizer suite. Each suite runs on a virtual X server of its own
# (tests/window/run-with-display.sh), so no test reaches whatever X display the
# machine has; the tests of the real window (label "window") start one more
# each, with a screen of known size.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" || exit 1

status=0
run_suite() {
    local name="$1" dir="$2" sanitizer="$3"
    echo "== $name: building"
    if ! "$root/scripts/build.sh" "$dir" "$sanitizer" > "$dir.build.log" 2>&1; then
        tail -60 "$dir.build.log"
        echo "== $name: build failed"
        status=1
        return
    fi
    echo "== $name: testing"
    "$root/tests/window/run-with-display.sh" \
        ctest --test-dir "$dir" -j "$(nproc)" --output-on-failure --no-tests=ignore || status=1
}

mkdir -p "$root/build-asan" "$root/build-tsan" "$root/build"
run_suite "AddressSanitizer and fuzz suite" "$root/build-asan" asan
run_suite "ThreadSanitizer suite" "$root/build-tsan" tsan
run_suite "Release suite" "$root/build" ""
exit $status
