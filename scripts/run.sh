#!/usr/bin/env bash
# Installs what is missing, builds Discant and starts it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DDISCANT_WERROR=OFF -DDISCANT_TESTS=OFF -DDISCANT_BENCH=OFF >/dev/null
cmake --build build --target discant-cli
if (($#)); then
  exec build/cli/discant-cli "$@"
fi
build/cli/discant-cli samples
echo
echo '$ discant-cli solve --sample Ion1 --mode major'
exec build/cli/discant-cli solve --sample Ion1 --mode major
