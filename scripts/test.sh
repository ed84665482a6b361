#!/usr/bin/env bash
# Installs what the tests need, builds Kalvio with its tests and benchmarks (warnings as
# errors), starts a Firebird server on loopback for the server-mode tests and runs every
# test with CTest; then builds the tests once more with the address and undefined-behaviour
# sanitizers (preset asan) and runs them again. KALVIO_SKIP_ASAN=1 leaves that second run out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
./scripts/install-deps.sh test
BUILD_DIR=${BUILD_DIR:-build} ./scripts/build.sh -DKALVIO_WERROR=ON

server_folder=$(mktemp -d /tmp/kalvio-fbserver.XXXXXX)
# Whatever happens, the server and the desktop go and the run ends with the tests' own result.
trap 'status=$?; "$root/scripts/firebird-test-server.sh" stop "$server_folder/run" || true; for desktop in "$server_folder"/desktop*; do "$root/scripts/desktop-test-session.sh" stop "$desktop" || true; done; rm -rf "$server_folder"; exit $status' EXIT
port=${KALVIO_TEST_FB_PORT:-3051}
KALVIO_TEST_FB_PASSWORD=$("$root/scripts/firebird-test-server.sh" start "$server_folder/run" "$port")
export KALVIO_TEST_FB_PASSWORD
export KALVIO_TEST_FB_SERVER="127.0.0.1/$port"
export KALVIO_TEST_FB_REQUIRED=1
# A desktop for the window tests: an X server with a window manager.
KALVIO_TEST_DISPLAY=$("$root/scripts/desktop-test-session.sh" start "$server_folder/desktop" 1920x1080)
export KALVIO_TEST_DISPLAY
export KALVIO_TEST_DISPLAY_1920x1080=$KALVIO_TEST_DISPLAY
# Laptop screens for the screen-fit tests, each a desktop of its own.
for size in 1280x800 1366x768; do
    display=$("$root/scripts/desktop-test-session.sh" start "$server_folder/desktop$size" "$size")
    export "KALVIO_TEST_DISPLAY_$size=$display"
done
export KALVIO_TEST_DESKTOP_REQUIRED=1

cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j"$(nproc)"

# The Debian package builds from the same install rules; its contents are listed for the log.
rm -f kalvio_*.deb
cpack -G DEB
dpkg-deb --info kalvio_*.deb
dpkg-deb --contents kalvio_*.deb

if [ "${KALVIO_SKIP_ASAN:-0}" != 1 ]; then
    cd "$root"
    cmake --preset asan -DKALVIO_WERROR=ON
    cmake --build --preset asan -j"$(nproc)"
    ctest --preset asan -j"$(nproc)"
fi
