#!/usr/bin/env bash
# Installs what the build, the tests and the demo need on a fresh Debian
# machine, then configures and builds into build/: everything, or only the
# targets named as arguments (scripts/setup.sh emctool receiver_sim).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config
  libsqlite3-dev sqlite3 libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  qt6-base-dev libgl-dev
  xvfb xauth poppler-utils
  fonts-liberation2
  lrzsz gkermit
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# EMC_WERROR is named so that a build folder configured without it before
# fails on warnings from now on too.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEMC_WERROR=ON
if [ $# -gt 0 ]; then
  cmake --build build -j"$(nproc)" --target "$@"
else
  cmake --build build -j"$(nproc)"
fi
