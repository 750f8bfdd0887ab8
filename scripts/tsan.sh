#!/usr/bin/env bash
# The 3D figure glides on a worker thread, and the report is made on another: builds the
# glide, window and report page tests with ThreadSanitizer and runs them (no X server: the figure goes without OpenGL, the glide runs
# all the same). Qt itself is not instrumented; tests/tsan.supp holds what it reports of its
# own thread pool.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset tsan >/dev/null
cmake --build --preset tsan --target tst_glide tst_figurewindow tst_mainwindow tst_pageresultados
(unset DISPLAY
 TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:suppressions=$PWD/tests/tsan.supp}" \
    ctest --preset tsan -R '^(tst_glide|tst_figurewindow|tst_mainwindow|tst_pageresultados)$' --output-on-failure)
