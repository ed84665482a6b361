#!/usr/bin/env bash
# Installs what Kalvio needs, builds it and starts it on its local embedded database
# (a new installation creates SCHULE.FDB in the common data folder on first start).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh run
./scripts/build.sh -DKALVIO_BUILD_TESTS=OFF -DKALVIO_BUILD_BENCH=OFF
exec "${BUILD_DIR:-build}/bin/kalvio"
