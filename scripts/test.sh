#!/bin/sh
# Installs what the build needs, builds every preset and runs every test.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake --preset native >/dev/null
cmake --build --preset native
ctest --preset native --output-on-failure

# The 32-bit build cannot run here; its tests inspect the executable from Linux.
cmake --preset win32 >/dev/null
cmake --build --preset win32
ctest --preset win32 --output-on-failure

cmake --preset win64 >/dev/null
cmake --build --preset win64
. scripts/wine-session.sh
trap wine_session_end EXIT
wine_session_start ctest
ctest --preset win64 --output-on-failure

# The benchmark in its short mode: it fails only when a measurement run breaks.
BENCH_BUILD_WIN64=build/win64 BENCH_BUILD_WIN32=build/win32 bench/run.sh --short
