#!/usr/bin/env bash
# Fails on an include that points up the layers (the order is the README's Layout): each folder
# names the folders its sources may include; draw/, a program joining cli and qt, sits on top.
# Tests inside a folder (its tests/) are not checked.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A may=(
    [model]="model"
    [engine]="model engine"
    [storage]="model engine storage"
    [exchange]="model engine storage exchange"
    [view]="model engine storage exchange view"
    [playback]="model engine storage playback"
    [editing]="model engine storage exchange view playback editing"
    [app]="model engine storage exchange view playback editing app"
    [cli]="model engine storage exchange view playback cli"
    [qt]="model engine storage exchange view playback editing app qt"
    [draw]="model engine storage exchange view playback cli qt draw"
)
faults=0
for layer in "${!may[@]}"; do
    while IFS= read -r line; do
        file=${line%%:*}
        target=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$line")
        [[ " ${may[$layer]} " == *" $target "* ]] && continue
        echo "$file includes $target/, above $layer/" >&2
        faults=1
    done < <(grep -rnE '^#include "[a-z_]+/' "$layer" --include='*.cpp' --include='*.h' \
                 --include='*.in' --exclude-dir=tests || true)
done
exit "$faults"
