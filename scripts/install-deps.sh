#!/usr/bin/env bash
# Installs the Debian 12 packages Kalvio needs: "run" for building and running the
# program, "test" for that plus everything the tests and benchmarks use. Run as root.
set -euo pipefail

run_packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libqt6svg6 libgl-dev
    libqt6sql6-ibase libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-utils
    libzip-dev
    fonts-liberation2 fonts-crosextra-carlito fonts-dejavu fonts-symbola
)
test_packages=(
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    firebird3.0-server xvfb openbox x11-utils xdotool dbus-daemon libglib2.0-bin at-spi2-core python3-pyatspi
    poppler-utils p7zip-full unzip zip unrtf strace desktop-file-utils clang-format
)

packages=("${run_packages[@]}")
if [ "${1:-run}" = "test" ]; then
    packages+=("${test_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
