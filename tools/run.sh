#!/usr/bin/env bash
# Installs what is missing, builds VyxGUI and starts it; arguments go to the
# program. The build is the tests' build directory (build/).
#
#   bash tools/run.sh
#   VYX_EXTRA_PORTS=/tmp/vyx-sim bash tools/run.sh  (a simulator started with --link /tmp/vyx-sim)
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)" --target VyxGUI vyx-devicesim
exec build/src/app/VyxGUI "$@"
