#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd build
# A program takes at most 2 minutes on a quiet machine; 15 leaves room for
# one whose every core is busy with other work, and is past QtTest's limit
# for one function (tests/CMakeLists.txt), which names a hang.
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
