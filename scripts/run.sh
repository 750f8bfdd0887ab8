#!/usr/bin/env bash
# Installs what is needed, builds QZ_Brisa and starts it. Arguments go to the program
# (for example the path of a project file).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/bin/QZ_Brisa "$@"
