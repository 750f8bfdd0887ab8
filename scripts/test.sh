#!/usr/bin/env bash
# Installs what is needed, builds QZ_Brisa and runs every test.
# Usage: scripts/test.sh [preset]   (dev by default; asan-ubsan for the sanitizer build)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
bash scripts/deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
# OpenGL tests need a real X server; the others run on the offscreen platform.
# Leak reports are off: the X, font and GL libraries under Qt keep allocations for the
# life of the process, which would drown our own findings. Memory errors still fail.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" --output-on-failure -j2
