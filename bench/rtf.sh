#!/usr/bin/env bash
# The RTF budget on a release build: hostile files of each kind at 1 and 10 MB through
# qzb convert, time and peak memory against a plain 1 MB text in the same run, and the
# report editor's open of a word processor's 50-page report. Prints a table.
# Usage: bench/rtf.sh [SIZES_MB]   ("1,10" by default)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target qzb qzb-desenho qzb_bench_rtf >/dev/null
build/release/bench/qzb_bench_rtf build/release/bin "${1:-1,10}"
