#!/usr/bin/env bash
# Runs every libFuzzer target on its seed corpus for a bounded time, twice: under the
# address and undefined sanitizers (the fuzz preset), where a crash or a memory error is a
# finding, and optimised without sanitizers (the fuzz-speed preset), where an input that
# takes more than a second is a finding: no file a user opens may keep the program busy for
# longer. Usage: scripts/fuzz.sh [seconds per target and build]
# New inputs the fuzzer finds go to build/fuzz/corpus/<name>, shared by both runs; the seeds
# stay untouched.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-${FUZZ_SECONDS:-60}}"
# The budget: a second for an input, on a build as fast as the release.
per_input="${FUZZ_TIMEOUT:-1}"
# Under the sanitizers the same work takes longer, and not by a fixed factor: Qt's PDF
# writer takes a 10 MB buffer for every page, which costs the address sanitizer about 30 ms
# a page (half a millisecond optimised), so a 50-page report passes a second there. That
# run guards against hangs; the time an input takes is judged by the optimised run.
hang_guard="${FUZZ_HANG_TIMEOUT:-10}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
status=0

run_build() {
    local preset="$1" timeout="$2"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --target qzb_fuzz
    for seeds in tests/fuzz/corpus/*/; do
        local name target work log rc dict
        name="$(basename "$seeds")"
        target="build/${preset}/fuzz/fuzz_${name}"
        [ -x "$target" ] || { echo "fuzz: no target for corpus $name" >&2; status=1; continue; }
        work="build/fuzz/corpus/${name}"
        mkdir -p "$work"
        dict=()
        [ -f "tests/fuzz/${name}.dict" ] && dict=(-dict="tests/fuzz/${name}.dict")
        echo "fuzz ($preset): ${name} for ${seconds} s, ${timeout} s an input"
        log="build/${preset}/${name}.log"
        rc=0
        "$target" "${dict[@]}" -max_total_time="$seconds" -timeout="$timeout" \
            -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build/${preset}/" \
            "$work" "$seeds" >"$log" 2>&1 || rc=$?
        grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::slowest_unit_time_sec|==[0-9]+==ERROR|SUMMARY|artifact)' \
            "$log" || true
        if [ "$rc" -ne 0 ]; then
            echo "fuzz ($preset): ${name} failed (exit $rc); see $log" >&2
            tail -40 "$log" >&2
            status=1
        fi
    done
}

run_build fuzz "$hang_guard"
run_build fuzz-speed "$per_input"
exit "$status"
