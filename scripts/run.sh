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
# Without a graphical session Qt's own failure ("Reinstalling the
# application may fix this problem", and a core dump) misleads.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "Dalmor is built (build/bin/Dalmor) but cannot start here: there is no graphical session (DISPLAY is not set). Start it from a desktop, or over ssh -X." >&2
  exit 1
fi
exec build/bin/Dalmor
