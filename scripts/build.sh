#!/usr/bin/env bash
# Configures and builds one build folder: build.sh [DIR] [SANITIZER] [extra cmake arguments]
# JOBS sets the number of parallel compile jobs (default: all cores).
#   SANITIZER: empty for the release build, asan or tsan (clang) for the checking builds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build}"
sanitizer="${2:-}"
shift $(( $# > 2 ? 2 : $# ))

args=(-S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release)
if [ -n "$sanitizer" ]; then
    args+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DYND_SANITIZER="$sanitizer")
fi
cmake "${args[@]}" "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
jobs="${JOBS:-$(nproc)}"
cmake --build "$dir" -j "$jobs"
