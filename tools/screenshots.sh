#!/usr/bin/env bash
# Takes the screenshots of the README (docs/screenshots/*.png) from the real
# main window, driven as a user drives it on simulated boards, on a virtual X
# server (Xvfb) with Mesa's OpenGL: the offscreen platform's software
# rendering draws no Material elevation, so panes and buttons would be
# missing. It stops at the first step that does not come about, naming it.
#
#   bash tools/screenshots.sh [BUILD_DIR]    (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
cmake --build "$build" --parallel 4 --target vyx-screenshots
mkdir -p docs/screenshots
xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb \
  "$build/tools/screenshots/vyx-screenshots" docs/screenshots
