#!/usr/bin/env bash
# Installs every Debian package QZ_Brisa needs to build, run and test.
# Quiet and quick when everything is already there.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config zlib1g-dev
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-qpa-plugins qt6-translations-l10n
    libgl-dev libglu1-mesa-dev libgl1-mesa-dri
    xvfb xauth
    fonts-dejavu-core locales
    libreoffice-writer-nogui poppler-utils
    clang libclang-rt-14-dev
    # the Debian package (scripts/package.sh)
    dpkg-dev file lintian
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$p")
    fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "Instalando pacotes: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The program speaks Brazilian Portuguese; the screenshots and the tests of Qt's own
# dialogs in Portuguese run under pt_BR.UTF-8.
if ! locale -a 2>/dev/null | grep -qix 'pt_BR\.utf-\?8'; then
    echo "Gerando a localidade pt_BR.UTF-8"
    "${sudo_cmd[@]}" sed -i 's/^# *\(pt_BR\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^pt_BR\.UTF-8 UTF-8' /etc/locale.gen ||
        echo 'pt_BR.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    "${sudo_cmd[@]}" locale-gen >/dev/null
fi
