#!/usr/bin/env bash
# Pictures of the first and the last page of the reports of the four sample projects
# (gable, mono-pitch with openings, arched, multi-storey) for docs/screenshots/, made by the
# dev build's qzb and drawn by pdftoppm.
# Use: bash scripts/report-pages.sh [build folder]   (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/dev}"
# As a Brazilian user gets them: decimal commas in the drawings.
export LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8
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
# A drawing at print resolution: the walls' coefficients of the gable shed (its 4th page)
# drawn at 200 dpi.
pdf="$work/detalhe.pdf"
"$build/bin/qzb" report tests/report/data/galpao_duas_aguas.qzb --out "$pdf" >/dev/null
pdftoppm -r 200 -png -singlefile -f 4 -l 4 -x 100 -y 150 -W 1000 -H 640 "$pdf" \
    "$out/relatorio_galpao_duas_aguas_figura_200dpi"
echo "Páginas em $out/relatorio_*.png"
