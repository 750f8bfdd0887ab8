#!/usr/bin/env bash
# Pictures of the first and the last page of the reports of the four sample projects
# (gable, mono-pitch with openings, arched, multi-storey) for docs/screenshots/, made by the
# dev build's qzb and drawn by pdftoppm.
# Use: bash scripts/report-pages.sh [build folder]   (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/dev}"
out=docs/screenshots
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for sample in galpao_duas_aguas galpao_uma_agua galpao_arco predio; do
    pdf="$work/$sample.pdf"
    "$build/bin/qzb" report "tests/report/data/$sample.qzb" --out "$pdf" >/dev/null
    pages="$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')"
    pdftoppm -r 60 -png -singlefile -f 1 -l 1 "$pdf" "$out/relatorio_${sample}_primeira"
    pdftoppm -r 60 -png -singlefile -f "$pages" -l "$pages" "$pdf" "$out/relatorio_${sample}_ultima"
done
echo "Páginas em $out/relatorio_*.png"
