#!/usr/bin/env bash
# Installs what is missing, builds VyxGUI and starts it; arguments go to the
# program. The build is the tests' build directory (build/).
#
#   bash tools/run.sh
#   VYX_EXTRA_PORTS=/dev/pts/7 bash tools/run.sh    (a simulated board's port)
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)" --target VyxGUI vyx-devicesim
exec build/src/app/VyxGUI "$@"
