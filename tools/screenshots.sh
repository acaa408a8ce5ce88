#!/usr/bin/env bash
# Takes the screenshots of the README (docs/screenshots/*.png) from the real
# main window, with a simulated VYX2 for the dashboard, on a virtual X server
# (Xvfb) with Mesa's OpenGL: the offscreen platform's software rendering draws
# no Material elevation, so panes and buttons would be missing.
#
#   bash tools/screenshots.sh [BUILD_DIR]    (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
cmake --build "$build" --parallel 6 --target vyx-screenshots
mkdir -p docs/screenshots
xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb \
  "$build/tools/screenshots/vyx-screenshots" docs/screenshots
