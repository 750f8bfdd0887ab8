#!/usr/bin/env bash
# The Debian package, installed: builds it (scripts/package.sh), installs it with apt-get,
# runs the installed programs from a folder of their own, removes the package with its
# configuration and checks that nothing of it is left. It installs and removes qz-brisa
# on this machine: meant for CI or a machine of one's own. Needs root or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$PWD"
export DEBIAN_FRONTEND=noninteractive
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

fail() {
    echo "test-package: $*" >&2
    exit 1
}

bash scripts/package.sh </dev/null
debs=(build/package/qz-brisa_*_amd64.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "expected one package in build/package"
fi
name="$(basename "${debs[0]}")"
version="${name#qz-brisa_}"
version="${version%_amd64.deb}"

work="$(mktemp -d)"
installed_here=false
cleanup() {
    if $installed_here && dpkg-query -W -f='${Status}' qz-brisa 2>/dev/null | grep -q 'ok installed'; then
        "${sudo_cmd[@]}" apt-get remove --purge -y -qq qz-brisa </dev/null >/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
# apt reads a local package as its own unprivileged user.
chmod 755 "$work"
cp "${debs[0]}" "$work/"
chmod 644 "$work/$name"

installed_here=true
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "$work/$name" </dev/null
dpkg-query -L qz-brisa >"$work/files"
for f in /usr/bin/QZ_Brisa /usr/bin/qzb /usr/bin/qzb-desenho \
    /usr/share/qz-brisa/Imagens/mapa.bmp /usr/share/qz-brisa/qzb_styles.ini \
    /usr/share/applications/qz_brisa.desktop /usr/share/mime/packages/qz_brisa.xml \
    /usr/share/man/man1/qzb.1.gz /usr/share/man/man1/QZ_Brisa.1.gz \
    /usr/share/doc/qz-brisa/copyright; do
    grep -qx "$f" "$work/files" || fail "$f is not in the package"
done
[ "$(command -v qzb)" = /usr/bin/qzb ] || fail "qzb is not found as /usr/bin/qzb"

# From a folder that has nothing of the build: the data must come from /usr/share/qz-brisa.
cp tests/cli/data/galpao.qzb "$work/"
cd "$work"

out="$(qzb --version)"
[ "$out" = "qzb $version" ] || fail "qzb --version said: $out"

qzb compute galpao.qzb >compute.json
grep -q '"V0":40' compute.json || fail "qzb compute: $(cat compute.json)"
# The same answer as the build folder's program, with its data beside it.
"$repo/build/release/bin/qzb" compute galpao.qzb >compute-build.json
cmp -s compute.json compute-build.json || fail "qzb compute differs from the build's"

# V0 read off the installed map: Porto Alegre.
qzb v0 --lat -30.03 --lon -51.23 >v0.json
"$repo/build/release/bin/qzb" v0 --lat -30.03 --lon -51.23 >v0-build.json
cmp -s v0.json v0-build.json || fail "qzb v0: $(cat v0.json), the build's: $(cat v0-build.json)"

# Every figure and the styles found: no notices.
qzb report galpao.qzb --out relatorio.pdf >report.json
grep -q '"notices":\[\]' report.json || fail "qzb report: $(cat report.json)"
[ "$(head -c 5 relatorio.pdf)" = "%PDF-" ] || fail "relatorio.pdf is not a PDF"
# Through a file: grep -q would stop reading at the first match, and pdftotext's broken pipe
# would fail the pipeline.
pdftotext relatorio.pdf relatorio.txt && grep -q "NBR 6123" relatorio.txt ||
    fail "relatorio.pdf lacks the report's text"

out="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen /usr/bin/QZ_Brisa --version)"
[ "$out" = "QZ_Brisa $version" ] || fail "QZ_Brisa --version said: $out"

cd "$repo"
"${sudo_cmd[@]}" apt-get remove --purge -y -q qz-brisa </dev/null
installed_here=false
if dpkg-query -W -f='${Status}' qz-brisa 2>/dev/null | grep -qv "not-installed"; then
    fail "qz-brisa is still known to dpkg: $(dpkg-query -W -f='${Status}' qz-brisa)"
fi
left=()
while IFS= read -r path; do
    [ "$path" = "/." ] && continue
    if [ -f "$path" ] || [ -L "$path" ]; then
        left+=("$path")
    elif [ -d "$path" ]; then
        # Folders shared with other packages stay; ours, or an empty one nobody owns, not.
        case "$path" in
        *qz-brisa* | *qz_brisa*) left+=("$path") ;;
        *) if [ -z "$(ls -A "$path")" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
            left+=("$path")
        fi ;;
        esac
    fi
done <"$work/files"
# What the triggers made of the MIME type and the desktop entry goes with them.
[ ! -e /usr/share/mime/application/x-qzbrisa.xml ] || left+=(/usr/share/mime/application/x-qzbrisa.xml)
if [ -f /usr/share/applications/mimeinfo.cache ] &&
    grep -q qz_brisa.desktop /usr/share/applications/mimeinfo.cache; then
    left+=("qz_brisa.desktop in /usr/share/applications/mimeinfo.cache")
fi
if [ ${#left[@]} -ne 0 ]; then
    printf 'test-package: left after removal: %s\n' "${left[@]}" >&2
    exit 1
fi
echo "test-package: $name installed, run and removed without a trace"
