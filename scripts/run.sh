#!/usr/bin/env bash
# Installs what is missing, builds Discant and starts it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DDISCANT_WERROR=OFF -DDISCANT_TESTS=OFF \
  -DDISCANT_BENCH=OFF >/dev/null
cmake --build build --target discant discant-cli
exec build/qt/discant "$@"
