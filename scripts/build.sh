#!/usr/bin/env bash
# Configures and builds Dalmor, Quorel and the tests into build/.
#   scripts/build.sh [--configure-only]
# Precompiled headers, not ccache: ccache cannot reuse a compile that reads
# a precompiled header, and without them a build from scratch and one after
# a change were both slower (see README).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DDALMOR_PCH=ON -DCMAKE_CXX_COMPILER_LAUNCHER=
[ "${1:-}" = "--configure-only" ] && exit 0
cmake --build build --parallel "$(nproc)"
