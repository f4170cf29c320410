#!/usr/bin/env bash
# Installs what is needed, builds what running needs (the programs, the data
# file and the help pages, not the tests and benchmarks), and starts Dalmor
# from its program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Configured once; later starts only build what changed (the build itself
# configures again when a CMakeLists.txt changes).
[ -f build/build.ninja ] || scripts/build.sh --configure-only
cmake --build build --parallel "$(nproc)" --target Dalmor Quorel dados program_files
exec build/bin/Dalmor
