#!/usr/bin/env bash
# Installs what is needed, builds what running needs (the programs, the data
# file and the help pages, not the tests and benchmarks), and starts Dalmor
# from its program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
cmake --build build --parallel "$(nproc)" --target Dalmor Quorel dados program_files
exec build/bin/Dalmor
