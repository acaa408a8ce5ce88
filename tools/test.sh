#!/usr/bin/env bash
# Installs what is missing, builds VyxGUI and runs every test: once as built,
# once built with AddressSanitizer and UndefinedBehaviorSanitizer, then every
# fuzz target for a short, fixed number of runs.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"
# Every QML file, against the type descriptions the build wrote; any warning fails.
bash tools/qmllint.sh build
ctest --test-dir build --output-on-failure --parallel "$(nproc)"

# Only the test executables and what they link; any sanitizer report fails its test.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVYX_SANITIZE=ON
cmake --build build-sanitize --parallel "$(nproc)" --target vyx_tests
ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)"

bash tools/fuzz.sh --runs 50000
