#!/usr/bin/env bash
# Speed and memory of QZ_Brisa against yardsticks built from the same tree, in one run:
#   start      the main window's first paint, less the splash's designed 500 ms hold,
#              against a bare Qt window (and one holding an OpenGL widget);
#   figure     the 3D figure's first frame, made after that first paint: how long after it
#              the frame is shown, against the whole start of the bare window holding an
#              OpenGL widget;
#   memory     peak resident memory at the first paint, against the same windows;
#   pages      each page entered by a click on its tab, from the click to the end of its
#              paint, first and later visit (measured inside the program), against a
#              plain tab page of a bare window entered the same way;
#   qzb        --help against a QtCore-only program; compute of one project, and per
#              project in a batch of 1000, against --help.
# Usage: bench/run.sh [RUNS]   (median of RUNS starts, 7 by default). Prints a table.
set -euo pipefail
# The script's own numbers are read and written with a decimal point, whatever the locale.
awk() { LC_ALL=C command awk "$@"; }
sort() { LC_ALL=C command sort "$@"; }
self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
cd "$(dirname "$0")/.."
runs="${1:-7}"
if [ "${QZB_BENCH_INNER:-}" != 1 ]; then
    bash scripts/deps.sh
    cmake --preset release >/dev/null
    cmake --build --preset release --target QZ_Brisa qzb qzb_bench_window qzb_bench_core \
        qzb_bench_pages qzb_data >/dev/null
    bin=build/release/bin
    benchbin=build/release/bench
    sample=tests/cli/data/galpao.qzb
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# One start: prints "ms kib gl_ms" (gl_ms: the first GL frame, when QZB_BENCH_GL_FRAME=1).
probe() {
    local out
    # The programs print numbers in the user's locale: "713,5" under pt_BR.
    out=$(QZB_BENCH_T0=$(date +%s%N) "$@" 2>/dev/null | tr , .)
    echo "$(sed -n 's/^first_paint_ms=//p' <<<"$out") $(sed -n 's/^peak_kib=//p' <<<"$out")" \
        "$(sed -n 's/^gl_frame_ms=//p' <<<"$out")"
}

measure_starts() {
    local label=$1
    shift
    : >"$work/$label"
    for _ in $(seq "$runs"); do probe "$@" >>"$work/$label"; done
}

# Seconds of wall time of a command, as a number.
seconds() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    awk -v s="$start" -v e="$end" 'BEGIN {printf "%.4f\n", (e - s) / 1e9}'
}

inner() {
    measure_starts bare "$benchbin/qzb_bench_window"
    measure_starts baregl "$benchbin/qzb_bench_window" --gl
    measure_starts program env QZB_BENCH_GL_FRAME=1 "$bin/QZ_Brisa" "$sample"
    "$benchbin/qzb_bench_pages" "$bin" "$sample" 2>"$work/pages.err" | tr , . >"$work/pages" || true
}
# The windows run under their own X server: this script again, for the part above.
if [ "${QZB_BENCH_INNER:-}" = 1 ]; then
    inner
    exit 0
fi
export runs work bin benchbin sample QZB_BENCH_INNER=1
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$self" "$runs"
unset QZB_BENCH_INNER

col() { awk -v c="$2" '{print $c}' "$work/$1" | median; }
bare_ms=$(col bare 1); bare_kib=$(col bare 2)
gl_ms=$(col baregl 1); gl_kib=$(col baregl 2)
prog_ms=$(col program 1); prog_kib=$(col program 2)
prog_ms_less_hold=$(awk -v p="$prog_ms" 'BEGIN {print p - 500}')
# The figure's frame after the window's first paint, per start.
figure_after=$(awk '$3 != "" && $3 >= 0 {print $3 - $1}' "$work/program" | median)

# The command line: 1000 projects in one folder, the shed and the multi-storey building
# (which reads a drag chart's value map) in turn.
building=tests/cli/data/predio.qzb
mkdir -p "$work/lote"
for i in $(seq -w 1 500); do
    cp "$sample" "$work/lote/g$i.qzb"
    cp "$building" "$work/lote/p$i.qzb"
done
t_core=$(for _ in $(seq "$runs"); do seconds "$benchbin/qzb_bench_core"; done | median)
t_help=$(for _ in $(seq "$runs"); do seconds "$bin/qzb" --help; done | median)
t_one=$(for _ in $(seq "$runs"); do seconds "$bin/qzb" compute "$building"; done | median)
t_batch=$(seconds "$bin/qzb" compute "$work/lote")
lines=$("$bin/qzb" compute "$work/lote" | wc -l)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }

echo
echo "QZ_Brisa benchmarks ($runs runs each, medians; $(nproc) CPUs, load $(cut -d' ' -f1 /proc/loadavg))"
echo
row() { printf "%-52s %10s %10s %7s\n" "$1" "$2" "$3" "$(ratio "$2" "$3")"; }
printf "%-52s %10s %10s %7s\n" "measure / yardstick" "program" "yardstick" "ratio"
row "start to first paint less 500 ms hold (ms) / bare" "$prog_ms_less_hold" "$bare_ms"
row "  / bare window with a GL widget" "$prog_ms_less_hold" "$gl_ms"
row "figure's first frame after first paint (ms) / GL start" "$figure_after" "$gl_ms"
row "peak memory at first paint (KiB) / bare" "$prog_kib" "$bare_kib"
row "  / bare window with a GL widget" "$prog_kib" "$gl_kib"
row "qzb --help (s) / QtCore-only program" "$t_help" "$t_core"
row "qzb compute, one building (s) / qzb --help" "$t_one" "$t_help"
per=$(awk -v t="$t_batch" 'BEGIN {printf "%.5f", t / 1000}')
row "qzb compute, per project of 1000 ($lines lines) / --help" "$per" "$t_help"
row "qzb compute, 1000 projects (s) / one project" "$t_batch" "$t_one"

# Page entry: the last line of the pages' output is the bare window's.
bare_first=$(awk -F'\t' '$1 == "-bare-" {print $2}' "$work/pages")
bare_later=$(awk -F'\t' '$1 == "-bare-" {print $3}' "$work/pages")
while IFS=$'\t' read -r page first later paints; do
    [ "$page" = "-bare-" ] && continue
    row "enter $page, first (ms, $paints paint(s)) / bare tab" "$first" "$bare_first"
    row "enter $page, later (ms) / bare tab" "$later" "$bare_later"
done <"$work/pages"
echo
echo "Goals: start <= 1.25 and memory <= 1.5 (bare rows); figure's frame <= 1.0 (GL start);"
echo "       every page entry under 16 ms, first visits included."
[ -s "$work/pages.err" ] && cat "$work/pages.err" >&2
exit 0
