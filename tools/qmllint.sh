#!/usr/bin/env bash
# Runs qmllint over every QML file of the project; any warning fails.
#
#   bash tools/qmllint.sh [BUILD_DIR]    (default: build)
#
# No warning category is turned off. Only the lines that read the main
# window's global flags (g_enableInput, g_vyx1ModuleSelected, ...) or the
# QT_VERSION context property carry "// qmllint disable unqualified": the
# design has every file read those by name from the window it is shown in,
# which qmllint, looking at one file at a time, cannot know.
#
# The build directory must be built: its qml/ folder holds the description of
# the "com.ortane.qml" module and of the modules the start-up registers by
# hand (src/app/lint/CMakeLists.txt), which qmllint checks the files against.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
qmllint=$(qtpaths6 --query QT_HOST_BINS 2>/dev/null || echo /usr/lib/qt6/bin)/qmllint
qt_qml=$(qtpaths6 --query QT_INSTALL_QML 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/qml)

if [ ! -f "$build/qml/com/ortane/qml/qmldir" ]; then
  echo "qmllint.sh: build $build first (its qml/ folder is missing)" >&2
  exit 2
fi

mapfile -t files < <(find src/app/qml tests/app -name '*.qml' 2>/dev/null | sort)
# Files are given by their source paths (not through the resource files), so
# that their relative imports ("../types") resolve as on disk.
"$qmllint" --bare -I "$build/qml" -I "$qt_qml" "${files[@]}"
echo "qmllint: ${#files[@]} files, no warning"
