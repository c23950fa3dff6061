#!/usr/bin/env bash
# Sets up, builds the plug-in and renders the demo voice through it at a few
# distances and spaces: render.sh [OUTPUT_DIR] [INPUT_WAV]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/renders}"
"$root/scripts/setup.sh"
mkdir -p "$root/build"
"$root/scripts/build.sh" "$root/build" "" > "$root/build.log" 2>&1 || { tail -50 "$root/build.log"; exit 1; }
args=(--demo "$out")
[ -n "${2:-}" ] && args+=(--in "$2")
"$root/build/tools/yondering-render" "${args[@]}"
echo "Renders written to $out"
