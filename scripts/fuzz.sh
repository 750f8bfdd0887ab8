#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, address and undefined sanitizers) and runs every
# target on its seed corpus for a bounded time. Usage: scripts/fuzz.sh [seconds per target]
# New inputs the fuzzer finds go to build/fuzz/corpus/<name>; the seeds stay untouched.
# An input that takes more than a second is a finding, like a crash: no file a user opens
# may keep the program busy for longer.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-${FUZZ_SECONDS:-60}}"
# An input slower than this is a finding. A second, sanitizers and all: the seeds (a word
# processor's 140 KB report among them) take under 0.3 s each this way, so an input that
# needs more has found work that grows faster than the file.
per_input="${FUZZ_TIMEOUT:-1}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target qzb_fuzz
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
status=0
for seeds in tests/fuzz/corpus/*/; do
    name="$(basename "$seeds")"
    target="build/fuzz/fuzz/fuzz_${name}"
    [ -x "$target" ] || { echo "fuzz: no target for corpus $name" >&2; status=1; continue; }
    work="build/fuzz/corpus/${name}"
    mkdir -p "$work"
    dict=()
    [ -f "tests/fuzz/${name}.dict" ] && dict=(-dict="tests/fuzz/${name}.dict")
    echo "fuzz: ${name} for ${seconds} s"
    log="build/fuzz/${name}.log"
    rc=0
    "$target" "${dict[@]}" -max_total_time="$seconds" -timeout="$per_input" -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="build/fuzz/" "$work" "$seeds" >"$log" 2>&1 || rc=$?
    grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY|artifact)' \
        "$log" || true
    if [ "$rc" -ne 0 ]; then
        echo "fuzz: ${name} failed (exit $rc); see $log" >&2
        tail -40 "$log" >&2
        status=1
    fi
done
exit "$status"
