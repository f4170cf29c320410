#!/usr/bin/env bash
# Configures and builds Dalmor, Quorel and the tests into build/.
#   scripts/build.sh [--configure-only]
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
[ "${1:-}" = "--configure-only" ] && exit 0
cmake --build build --parallel "$(nproc)"
