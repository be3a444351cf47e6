#!/usr/bin/env bash
# Install the fonts the score is drawn with (see docs/fonts.md):
#   - Leland, a SMuFL music font (OFL-1.1), from npm into third_party/fonts/
#   - Nimbus Roman, the Times clone, from Debian's fonts-urw-base35
# Safe to run again: it only fetches what is missing. Runs as root or as a user.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dest="$root/third_party/fonts"
pkg=@vexflow-fonts/leland
version=1.0.1
moddir="$dest/node_modules/$pkg"
status=0

have_version() {
    [[ -f $moddir/leland.otf ]] &&
        grep -q "\"version\": *\"$version\"" "$moddir/package.json" 2>/dev/null
}

if ! have_version; then
    if ! command -v npm >/dev/null; then
        # Debian's npm; as a user through sudo.
        sudo=""
        [[ $(id -u) -eq 0 ]] || sudo=sudo
        echo "install-fonts: installing Debian's npm"
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends npm ||
            { $sudo apt-get update -qq &&
              DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends npm; } ||
            { echo "install-fonts: could not install npm (Debian package: npm)" >&2; exit 1; }
    fi
    mkdir -p "$dest"
    npm install --prefix "$dest" --no-save --no-package-lock --no-audit --no-fund "$pkg@$version"
    have_version || { echo "install-fonts: $pkg@$version did not install leland.otf" >&2; exit 1; }
fi
# A stable path for the program, whatever the npm layout.
install -m 644 "$moddir/leland.otf" "$dest/Leland.otf"
install -m 644 "$moddir/LICENSE.txt" "$dest/Leland-LICENSE.txt"

if dpkg-query -W -f='${db:Status-Status}' fonts-urw-base35 2>/dev/null | grep -qx installed; then
    :
elif [[ $(id -u) -eq 0 ]]; then
    apt-get install -y --no-install-recommends fonts-urw-base35 ||
        { apt-get update && apt-get install -y --no-install-recommends fonts-urw-base35; }
else
    echo "install-fonts: missing Debian package fonts-urw-base35 (as root: apt-get install fonts-urw-base35)" >&2
    status=1
fi

echo "music font: $dest/Leland.otf ($pkg@$version)"
[[ $status -eq 0 ]] && echo "text font: Nimbus Roman (fonts-urw-base35)"
exit $status
