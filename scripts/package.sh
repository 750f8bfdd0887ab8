#!/usr/bin/env bash
# Builds the Debian package build/package/qz-brisa_<version>_amd64.deb from the release
# build and checks it with lintian (errors fail; warnings are shown).
# Install it with: sudo apt install ./build/package/qz-brisa_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake --preset release "${launcher[@]}" >/dev/null
# Only what the package holds: the tests and benchmarks of the release build are not needed.
cmake --build --preset release --target qzb_package_files
rm -f build/package/qz-brisa_*.deb
cpack --config build/release/CPackConfig.cmake -B build/package
deb="$(ls build/package/qz-brisa_*_amd64.deb)"
lintian --fail-on error --info "$deb"
echo "$deb"
