#!/usr/bin/env bash
# Fails when a C++ file of the tree is not as clang-format (.clang-format) writes it, naming each.
# Without clang-format it says so and is skipped (exit 77, which the suite counts as skipped).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
    echo "clang-format is not installed: the format of the sources is not checked" >&2
    exit 77
fi
unformatted=()
while IFS= read -r -d '' file; do
    if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then unformatted+=("$file"); fi
done < <(git ls-files -z '*.cpp' '*.h' 2>/dev/null || find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0)
if ((${#unformatted[@]})); then
    printf 'not as clang-format writes it (run clang-format -i): %s\n' "${unformatted[@]}" >&2
    exit 1
fi
