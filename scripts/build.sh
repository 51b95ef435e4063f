#!/usr/bin/env bash
# Configures and builds one architecture: scripts/build.sh x86_64|i686 [Debug|Release]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:-x86_64}
type=${2:-Release}
dir="$root/build/$arch"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-$arch.cmake" >/dev/null
# ORVIX_BUILD_JOBS=N builds with N jobs (several builds side by side).
cmake --build "$dir" -j "${ORVIX_BUILD_JOBS:-$(nproc)}"
