#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UBSan and runs every test,
# then runs the engine's tests again under ThreadSanitizer (the tsan preset): explain counts on
# several threads, and a race shows there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDISCANT_SANITIZE=ON -DDISCANT_WERROR=ON >/dev/null
cmake --build build-test
(cd build-test && ctest --output-on-failure --timeout 600 -j "$(nproc)")

cmake --preset tsan >/dev/null
cmake --build --preset tsan
ctest --preset tsan -j "$(nproc)"
