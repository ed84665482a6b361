#!/usr/bin/env bash
# Configures and builds Kalvio into BUILD_DIR (default: build) with the given CMake options.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" "$@"
cmake --build "$build_dir" -j"$(nproc)"
